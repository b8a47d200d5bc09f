/*
 * Shifts the game's view sideways and vertically toward one slot's fighter. Each call works out a
 * bounded target in view space, eases the stored offsets toward it and applies them to the raw
 * view. When there is no usable target the offsets ease back to zero.
 */
#include "talvok/training/view_lean.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "talvok/game_state/game_state.h"
#include "talvok/live_switches/live_switches.h"

namespace talvok {
namespace {

constexpr double kAimHeight = 0.8;
constexpr double kNearest = -0.5;
constexpr double kLeanShare = 0.55;
constexpr double kSideBound = 0.45;
constexpr double kHeightBound = 0.25;
constexpr double kHeightLift = 0.15;
constexpr float kFollow = 0.1f;
constexpr double kFlat = 0.0001;

// Where the lean aims for the slot's fighter; (0, 0) when it cannot be seen from in front.
std::array<double, 2> lean_target(const kelprun::GuestMemory& memory, int slot, const ViewMatrix& v,
                                  const Projection& projection, bool cinematic) {
  FighterPosition at;
  const double p0 = std::fabs(projection[0]), p5 = std::fabs(projection[5]);
  if (slot < 0 || cinematic || p0 <= kFlat || p5 <= kFlat || !fighter_position(memory, static_cast<kelprun::u32>(slot), at)) {
    return {0, 0};
  }
  const double q[3] = {at.x, at.y + kAimHeight, at.z};
  const auto row = [&](int e) { return q[0] * v[e] + q[1] * v[3 + e] + q[2] * v[6 + e] + v[9 + e]; };
  const double z = row(2);
  // Points in front have negative z, so this drops a fighter behind the eye or within 0.5 of it.
  if (z >= kNearest) return {0, 0};
  // -z / p0 is half the visible width at the fighter's depth. At z = -10 and p0 = 1 it is 10, so
  // the sideways lean stops at 4.5.
  const double x_bound = kSideBound * (-z / p0), h = -z / p5;
  const double x = std::clamp(row(0) * kLeanShare, -x_bound, x_bound);
  const double y = std::clamp((row(1) + kHeightLift * h) * kLeanShare * 0.5, -kHeightBound * h, kHeightBound * h);
  return {x, y};
}

}  // namespace

// Exactly one of the four low bits must be set; 0 or a mix such as 3 gives -1.
int lean_slot_of_mask(kelprun::u32 mask) {
  switch (mask) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
  }
}

void battle_royale_view_lean(const kelprun::GuestMemory& memory, ViewLean& lean, int slot, const ViewMatrix& raw_view,
                             const Projection& projection, bool cinematic, kelprun::u64 frame, ViewMatrix& game_view) {
  const std::array<double, 2> target = lean_target(memory, slot, raw_view, projection, cinematic);
  if (slot != lean.leaning_slot) {
    lean.offsets = {0, 0};
    std::printf("[gpu] online Battle Royale: the view leans toward slot %d's fighter (frame %" PRIu64 ")\n", slot, frame);
  }
  lean.leaning_slot = slot;
  lean.on = true;
  for (int i = 0; i < 2; ++i) {
    // Each call closes a tenth of the gap: toward a target of 1 the offset goes 0.1, 0.19, 0.271.
    lean.offsets[i] += (static_cast<float>(target[i]) - lean.offsets[i]) * kFollow;
    // Starting from the raw view keeps the lean from adding up over frames.
    game_view[9 + i] = raw_view[9 + i] - lean.offsets[i];
  }
}

}  // namespace talvok
