/*
 * Decides draw by draw whether a stage look applies, and writes its values into the draw state.
 * stage_key_light sorts the draws: weighted vertices take the fighter path, unweighted ones go on
 * to stage_light_matrices. Both paths run stage_draw_census before they read the look, and that
 * call does its work once per frame number. One AtmosphereState holds the look, the per-draw flags
 * and the counters, and stage_sky_test works on the same object.
 */
#include "talvok/stage_look/stage_lighting.h"

#include <bit>
#include <cmath>
#include <iostream>

#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/settings/settings_state.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;
using Vec3 = std::array<float, 3>;

constexpr Vec3 kDefaultKeyDirection = {-0.35f, 0.8f, 0.45f};
constexpr i32 kBlendAdd = 0;
constexpr i32 kSourceAlpha = 2;
constexpr i32 kOneMinusSourceAlpha = 3;
constexpr i32 kFixed = 10;

kelprun::Runtime* runtime() { return gpu_state().raster.runtime; }

i32 atmosphere_mode() {
  const SettingsState* settings = gpu_state().captures.settings;
  return settings != nullptr ? settings->live.stage_atmosphere : 0;
}

bool native_path_draws() {
  const VulkanPathState& v = gpu_state().vulkan;
  return v.running && v.native_on;
}

bool in_battle() {
  kelprun::Runtime* r = runtime();
  return r != nullptr && battle_in_progress(r->memory);
}

u32 ge_register(u32 n) { return gpu_state().registers.ge_registers[n]; }
// The register's low 24 bits are the top 24 bits of a float. The shift pushes out the byte above
// them and leaves the lowest 8 mantissa bits 0: 0x3F8000 becomes 0x3F800000, which is 1.0.
float ge_float(u32 n) { return std::bit_cast<float>(ge_register(n) << 8); }

Vec3 normalised(const Vec3& v) {
  const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / l, v[1] / l, v[2] / l};
}

// The first of the game's lights that is on and directional, else the looks' own direction.
Vec3 key_light_direction() {
  for (u32 i = 0; i < 4; ++i) {
    // Bits 8 and 9 of the type word are both 0 for a directional light.
    if ((ge_register(GE_CMD_LIGHT0_ON + i) & 1) == 0 || ((ge_register(GE_CMD_LIGHT0_TYPE + i) >> 8) & 3) != 0) continue;
    const Vec3 v = {ge_float(GE_CMD_LIGHT0_POSITION_X + 3 * i), ge_float(GE_CMD_LIGHT0_POSITION_X + 3 * i + 1),
                    ge_float(GE_CMD_LIGHT0_POSITION_X + 3 * i + 2)};
    const float squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    if (squared > 1e-6f && std::isfinite(v[0] + v[1] + v[2])) return normalised(v);
    // The search ends at the first directional light even when its vector is unusable (shorter
    // than about 0.001, or not finite); later lights are not tried and the default direction is
    // used.
    break;
  }
  return normalised(kDefaultKeyDirection);
}

// The world point the view matrix maps to the eye; nothing when its 3 x 3 part is degenerate.
std::optional<Vec3> camera_position(const std::array<float, 12>& m) {
  // Element (row r, column c) of the 3 x 3 part is m[3c + r]; the translation is m[9..11].
  const auto a = [&m](int r, int c) { return m[3 * c + r]; };
  const float det = a(0, 0) * (a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) -
                    a(0, 1) * (a(1, 0) * a(2, 2) - a(1, 2) * a(2, 0)) +
                    a(0, 2) * (a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0));
  // A determinant this small would blow up the divisions below. A view scaled evenly by 1e-5 has
  // one of about 1e-15 and is refused.
  if (!std::isfinite(det) || !(std::fabs(det) > 1e-12f)) return std::nullopt;
  const std::array<std::array<float, 3>, 3> inverse = {{
      {(a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1)) / det, (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) / det,
       (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) / det},
      {(a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2)) / det, (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) / det,
       (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) / det},
      {(a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0)) / det, (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) / det,
       (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) / det},
  }};
  Vec3 p;
  // The eye is the point p with R p + t = 0, so p = -inverse(R) t. With no rotation and a
  // translation of (0, 0, -10) the camera stands at (0, 0, 10).
  for (int r = 0; r < 3; ++r) p[r] = -(inverse[r][0] * m[9] + inverse[r][1] * m[10] + inverse[r][2] * m[11]);
  return p;
}

// Moves from white (1) towards the colour: tint(0.5, 0.2) is 0.9, and an amount of 0 gives 1
// whatever the colour.
float tint(float colour, float amount) { return (colour - 1) * amount + 1; }

// Every early return hands back a default plan and leaves state.look, the stage flags and the draw
// count untouched; they are written only once the camera is known.
StageLookPlan stage_light_matrices(const VertexFormat& f, const DrawConstants& constants, DrawState& state) {
  AtmosphereState& a = atmosphere_state();
  if (!native_path_draws() || f.through || state.flags.depth_test == 0 || state.flags.depth_write == 0 ||
      !in_battle()) {
    return {};
  }
  // Has to run before the look's values are tested, because it replaces a.look when the stage or
  // mode has changed.
  stage_draw_census();
  const StageLook& look = a.look;
  if (look.stage_light <= 0 && look.far_haze <= 0) return {};
  const std::optional<Vec3> camera = camera_position(constants.view);
  if (!camera) return {};

  a.stage_draws += 1;
  // Starts again for this draw, so that the distance stage_sky_test compares does not come from an
  // earlier, nearer draw.
  gpu_state().stage_distances.nearest = 1.0e30f;
  a.stage_lit = true;
  a.camera = *camera;
  a.sky_distance = look.sky_distance;
  StageLookPlan plan;
  plan.stage_values = true;
  plan.census = a.logging;
  plan.centre = *camera;
  // Distances become fractions of haze_end, which therefore must not be 0. Haze from 20 to 200
  // gives a scale of 0.005 and a constant of 0.1.
  plan.scale = 1 / look.haze_end;
  plan.constant = look.haze_start / look.haze_end;

  DrawStageLook& out = state.look;
  out.key_light = 0;
  out.stage_look = 1;
  // The arrays are packed in groups of four floats, three channels and then a scalar, so the loop
  // skips indices 3 and 7, which are filled below it. The haze colour is scaled to 0 to 255,
  // unlike the tints around 1.
  for (int c = 0; c < 3; ++c) {
    out.key_light_values[c] = tint(look.key_light_colour[c], 0.2f) * 1.18f;
    out.key_light_values[4 + c] = tint(look.sky_colour[c], 0.2f);
    out.stage_look_values[c] = look.key_direction[c];
    out.stage_look_values[4 + c] = tint(look.ground_colour[c], 0.2f);
    out.stage_look_values[8 + c] = look.haze_light_colour[c] * 255;
  }
  out.key_light_values[3] = 0.68f;
  out.key_light_values[7] = look.specular_strength;
  out.stage_look_values[3] = look.far_haze;
  out.stage_look_values[7] = look.stage_light;
  return plan;
}

// The lit and shadow colours of a fighter draw, with the rim and haze it adds per vertex.
void fighter_look_values(AtmosphereState& a, DrawStageLook& out) {
  const StageLook& look = a.look;
  const float h = look.haze_amount;
  out.key_light = 1;
  for (int c = 0; c < 3; ++c) {
    const float k = tint(look.key_colour[c], look.key_amount);
    out.key_light_values[c] = (1 - h) * k;
    // The shadow colour moves from the lit colour k towards the look's own by shadow_depth. With k
    // = 1, shadow 0.3, depth 0.25 and h = 0.04 it is 0.825 * 0.96 = 0.792. The factor 1 - h makes
    // room for the share h of haze colour in haze_add.
    out.key_light_values[4 + c] = (1 - h) * ((look.shadow_colour[c] - k) * look.shadow_depth + k);
    a.rim_add[c] = look.rim_colour[c] * look.rim_strength * 255;
    a.haze_add[c] = look.haze_colour[c] * h * 255;
  }
  out.key_light_values[3] = look.strong;
}

void log_fighter_stage(AtmosphereState& a) {
  if (!a.logging || a.stage_id == a.last_logged_stage) return;
  const Vec3& d = a.key_direction;
  std::cout << "[atmosphere] stage " << a.stage_id << ": " << a.look.preset << ", mode " << a.mode << ", key light ("
            << d[0] << ", " << d[1] << ", " << d[2] << "), the game's light 0 "
            << ((ge_register(GE_CMD_LIGHT0_ON) & 1) != 0 ? "on" : "off") << ", lighting "
            << (ge_register(GE_CMD_LIGHTING_ON) & 1) << "\n";
  a.last_logged_stage = a.stage_id;
}

}  // namespace

AtmosphereState& atmosphere_state() {
  static AtmosphereState state;
  return state;
}

void reset_atmosphere_state() {
  AtmosphereState& a = atmosphere_state();
  a = AtmosphereState{};
  // Read after the assignment above, which would otherwise overwrite it.
  a.logging = kelprun::env_text("TALVOK_ATMOSPHERE_LOG").starts_with('1');
}

StageLookPlan stage_key_light(const VertexFormat& f, const DrawConstants& constants, DrawState& state) {
  AtmosphereState& a = atmosphere_state();
  // Cleared ahead of every return, so a draw that gets no look does not keep the flags of the one
  // before it.
  a.key_lit = a.fighter_look = a.stage_lit = false;
  if (atmosphere_mode() == 0 || f.through || state.flags.clear != 0) return {};
  // Unblended draws pass. So does ordinary transparency (source alpha, one minus source alpha).
  // Source alpha over a fixed black factor drops what lies behind, and is accepted only for
  // unweighted vertices; a weighted draw of that kind fails the last check.
  if (state.flags.blend != 0) {
    const DrawTestsAndBlend& t = state.tests;
    if (t.blend_equation != kBlendAdd || t.blend_source != kSourceAlpha) return {};
    const bool black_fixed = t.fix_b_r == 0 && t.fix_b_g == 0 && t.fix_b_b == 0;
    if (t.blend_destination == kFixed && black_fixed && f.weight_count == 0) {
      return stage_light_matrices(f, constants, state);
    }
    if (t.blend_destination != kOneMinusSourceAlpha) return {};
  }
  if (f.weight_count == 0) return stage_light_matrices(f, constants, state);
  if (f.normal == 0 || !in_battle()) return {};
  stage_draw_census();
  a.key_direction = key_light_direction();
  a.view = constants.view;
  a.key_lit = true;
  a.boost_pending = true;
  a.boost = 1.0f;
  log_fighter_stage(a);
  // The look values are written only for the native path, while key_lit and the plan's
  // fighter_light are set on either path.
  if (native_path_draws()) {
    a.fighter_look = true;
    fighter_look_values(a, state.look);
  }
  StageLookPlan plan;
  plan.fighter_light = true;
  return plan;
}

void stage_draw_census() {
  AtmosphereState& a = atmosphere_state();
  GpuState& g = gpu_state();
  const auto frame = static_cast<kelprun::i64>(g.frame_number);
  if (a.last_census_frame == frame) return;
  // Taken before the frame number is stored: a negative last_census_frame marks the first census,
  // which starts the glows afresh.
  const bool first = a.last_census_frame < 0;
  a.last_census_frame = frame;
  kelprun::Runtime* r = runtime();
  const auto stage = static_cast<i32>(r != nullptr ? census_stage_id(r->memory) : 0);
  StageDistances& distances = g.stage_distances;
  // At least 150 frames lie between two lines. The distance range restarts after each line, but
  // the draw counts are not cleared here and keep adding up.
  if (a.logging && a.stage_draws > 0 && g.frame_number >= a.last_census_log_frame + 150) {
    std::cout << "[atmosphere] stage " << stage << ": " << a.stage_draws << " stage draws, " << a.sky_draws
              << " of them the sky, distances " << distances.census_nearest << " to " << distances.census_farthest
              << "\n";
    distances.census_nearest = 1.0e30f;
    distances.census_farthest = 0;
    a.last_census_log_frame = g.frame_number;
  }
  const i32 mode = atmosphere_mode();
  if (stage != a.stage_id || mode != a.mode) {
    a.look = stage_look(static_cast<u32>(stage), mode);
    a.stage_id = stage;
    a.mode = mode;
  }
  if (r != nullptr) {
    census_fighters(r->memory, first, a.fighters);
  } else {
    a.fighters = {};
  }
}

}  // namespace talvok
