/*
 * Resets the stage-look state, then points four draw hooks at the functions that light, test and
 * shadow draws.
 */
#include "talvok/gpu/draw_hooks.h"
#include "talvok/stage_look/stage_lighting.h"

namespace talvok {

void install_stage_look() {
  reset_atmosphere_state();
  DrawHooks& hooks = draw_hooks();
  hooks.stage_key_light = stage_key_light;
  hooks.fighter_light = fighter_vertex_light;
  hooks.stage_sky = stage_sky_test;
  hooks.contact_shadows = contact_shadows_due;
}

}  // namespace talvok
