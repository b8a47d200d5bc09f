/*
 * Tells whether a draw belongs to the sky, from its nearest distance and the draws before it in
 * the frame. It does when it lies beyond the look's sky distance, when it is at least 100 away and
 * faces the camera, or when it continues a run of distant draws begun by the frame's first tested
 * draw.
 */
#include "talvok/gpu/gpu_state.h"
#include "talvok/stage_look/facing_area.h"
#include "talvok/stage_look/stage_lighting.h"

namespace talvok {
namespace {

constexpr float kFarSkyDistance = 100;
constexpr float kFacingSky = 0.9f;
constexpr float kSkyChainStart = 40;
constexpr float kSkyChainShare = 0.6f;

}  // namespace

bool stage_sky_test(std::span<const ClipVertex> vertices, kelprun::u32 primitive,
                    std::optional<std::span<const kelprun::u32>> triangles) {
  AtmosphereState& a = atmosphere_state();
  const GpuState& g = gpu_state();
  const float d = g.stage_distances.nearest;
  const float ratio = d >= kFarSkyDistance ? facing_area_ratio(vertices, static_cast<kelprun::i32>(primitive),
                                                               vertices.size(), triangles)
                                           : 0;
  const bool far = d >= a.sky_distance || (ratio >= kFacingSky && d >= kFarSkyDistance);
  const auto frame = static_cast<kelprun::i64>(g.frame_number);
  if (a.first_draw_frame != frame) {
    a.first_draw_frame = frame;
    a.first_draw_distance = d;
    a.sky_chain = d >= kSkyChainStart;
  }
  // After a first draw at 50, one at 35 continues the run; one at 25 ends it for the rest of the
  // frame.
  const bool chained = a.sky_chain && d >= a.first_draw_distance * kSkyChainShare;
  if (!chained) a.sky_chain = false;
  if (!chained && !far) return false;
  a.sky_draws += 1;
  return true;
}

}  // namespace talvok
