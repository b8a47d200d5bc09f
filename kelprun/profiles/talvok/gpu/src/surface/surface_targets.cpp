/*
 * Resolves a draw's colour and depth addresses to Surfaces and stores raw pointers to their pixels
 * in the draw's target. The colour Surface comes first and is marked as drawn; with lazy
 * write-back it is also refreshed and guarded if it was not yet. The depth look-up follows and can
 * undo the colour marks, so they are checked again at the end.
 */
#include "kelprun/runtime.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"

namespace talvok {

void attach_surface_targets(kelprun::Runtime& runtime, DrawState& state) {
  GpuState& g = gpu_state();
  SurfaceState& surfaces = g.surfaces;
  DrawTarget& t = state.target;
  const u32 bpp = t.format == 3 ? 4 : 2;
  Surface* colour = find_surface(surfaces.colour_surfaces, runtime, static_cast<u32>(t.colour_address),
                                 t.colour_stride, t.format, bpp, true);
  t.colour = nullptr;
  if (colour != nullptr) {
    if (surfaces.lazy_write_back && !colour->guarded && colour->guard_length != 0) {
      surface_refresh(*colour, runtime);
      guard_surface(*colour, runtime);
    }
    colour->drawn = true;
    colour->drawn_this_frame = true;
    ++colour->draw_count;
    colour->last_drawn = ++surfaces.draw_sequence;
    t.colour = colour->pixels.data();
  }
  t.depth = nullptr;
  if (t.depth_address != 0) {
    Surface* depth = find_surface(surfaces.depth_surfaces, runtime, static_cast<u32>(t.depth_address), t.depth_stride,
                                  0, 2, false);
    if (depth != nullptr) {
      depth->last_drawn = ++surfaces.draw_sequence;
      t.depth = reinterpret_cast<u16*>(depth->pixels.data());
    }
  }
  // Address and pointer must agree: a depth look-up that failed leaves the target with no depth at
  // all.
  if (t.depth == nullptr) t.depth_address = 0;
  // A depth Surface made after the colour one wrote every colour Surface back.
  if (colour != nullptr && !colour->drawn) {
    colour->drawn = true;
    colour->drawn_this_frame = true;
  }
}

}  // namespace talvok
