#pragma once
#include <array>
#include <optional>
#include <span>
#include <vector>

#include "kelprun/types.h"
#include "talvok/gpu/draw_list.h"
#include "talvok/gpu/stage_look.h"
#include "talvok/gpu/vertex_decode.h"
#include "talvok/gpu/vertex_transform.h"
#include "talvok/stage_look/stage_atmosphere.h"
#include "talvok/stage_look/stage_census.h"

namespace talvok {

// What the stage looks keep through a battle's draws: the current draw's class and its lights,
// the sky test's chain, the census with its counters, and the current look.
struct AtmosphereState {
  bool key_lit = false;        // the current draw is a fighter draw
  bool fighter_look = false;   // and carries look values (the native path draws)
  bool boost_pending = false;  // its boost is chosen by its first vertex
  bool stage_lit = false;      // the current draw is a stage draw with look values
  std::array<float, 3> camera{};
  float sky_distance = 1.0e30f;
  kelprun::i64 first_draw_frame = -1;
  float first_draw_distance = 0;
  bool sky_chain = false;
  kelprun::u64 stage_draws = 0;
  kelprun::u64 sky_draws = 0;
  kelprun::u64 last_census_log_frame = 0;
  std::array<float, 3> key_direction{};
  std::array<float, 12> view{};  // the current fighter draw's view matrix
  float boost = 1.0f;
  std::array<float, 3> rim_add{};
  std::array<float, 3> haze_add{};
  kelprun::i64 last_census_frame = -1;
  kelprun::i64 last_shadow_frame = -1;
  kelprun::i32 stage_id = -1;
  kelprun::i32 mode = -1;
  StageLook look = [] {
    StageLook l;
    l.haze_end = 1.0f;
    l.sky_distance = 1.0e30f;
    return l;
  }();
  CensusFighters fighters;
  kelprun::i32 last_logged_stage = -1;
  bool logging = false;  // TALVOK_ATMOSPHERE_LOG
};

AtmosphereState& atmosphere_state();
// The state as at program start, with the log switch read again (tests).
void reset_atmosphere_state();

// Classes a draw as a fighter draw (skinned, with normals, in a battle) or a stage draw
// (unskinned, depth tested and written, with the native path) and gives it the look's values;
// nothing in mode 0, through mode or clear mode, or for blends the looks cannot light.
StageLookPlan stage_key_light(const VertexFormat& format, const DrawConstants& constants, DrawState& state);
// The once-a-frame census: the stage, the look it has in the mode, the fighters and their glows.
void stage_draw_census();
// A fighter-lit vertex: its draw's boost from the nearest fighter at the first vertex; with look
// values, its rim colour (0 to 255) and shade factor in the vertex's last four values.
void fighter_vertex_light(const std::array<float, 3>& world, const std::array<float, 3>& normal, ClipVertex& out);
// Whether a stage-lit draw just transformed is the sky: far away, or one of the frame's first
// draws lying at least 40 units off and near the first one's distance.
bool stage_sky_test(std::span<const ClipVertex> vertices, kelprun::u32 primitive,
                    std::optional<std::span<const kelprun::u32>> triangles);
// The present fighters' contact shadows, once a frame while the look's contact is above 0.
std::optional<std::vector<ShadowDisc>> contact_shadows_due();

// Puts the stage looks into the GE draw path's hooks.
void install_stage_look();

}  // namespace talvok
