/*
 * Builds up a fighter's dash speed call by call while it is in action 176, and derives a separate
 * estimate from the stored speed. Both ask channel 17, whose answer is a yes, a no or an amount to
 * add.
 */
#include "battle/attach/attach_dash.h"

#include "battle/attach/attach_channels.h"
#include "battle/battle_state.h"

namespace {

constexpr int32_t kDashAction = 176, kBuildUpFrames = 15;
constexpr uint32_t kActionChanged = 0x1000000;  // +540
constexpr uint32_t kFinisherSet = 0x8;          // +24

struct Limits {
  float step, low, high;
};

Limits limits_of(const FighterObject* f) {
  const bool finisher = (f->attach_flags & kFinisherSet) != 0;
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0)
    return {0.075f, finisher ? 1.5f : 1.25f, finisher ? 2.75f : 2.5f};
  return {0.15f, finisher ? 1.75f : 1.5f, finisher ? 5.25f : 5.0f};
}

}  // namespace

extern "C" {

void AttachDashStep(FighterObject* f) {
  if (f == nullptr || f->action != kDashAction) return;
  const Limits l = limits_of(f);
  // Outside the action nothing is updated, so the values of the last dash are still there and must
  // be reset when a new one starts.
  if ((f->status[kFighterStatus540] & kActionChanged) != 0) {
    f->dash_frames = 0;
    f->dash_speed = l.low;
  }
  const float e = AttachScaleByChannel(f, 17, l.step);
  float speed;
  if (e == kAttachYes) {
    speed = l.high;
  } else if (e == kAttachNo || f->dash_frames < kBuildUpFrames) {
    speed = l.low;
  } else {
    // With four-player off, no finisher bit and e at 0, calls 1 to 15 give 1.5, then each adds
    // 0.15 until call 39 reaches the 5.0 limit.
    speed = f->dash_speed + l.step + e;
  }
  f->dash_speed = speed < l.low ? l.low : speed > l.high ? l.high : speed;
  ++f->dash_frames;
}

float AttachDashEstimate(FighterObject* f) {
  if (f == nullptr) return 0.0f;
  const bool finisher = (f->attach_flags & kFinisherSet) != 0;
  const float base = finisher ? 2.25f : 2.0f, cap = finisher ? 6.0f : 5.0f;
  // A stored speed of 5.0 gives 2.0 + 0.4 = 2.4 before the channel's amount.
  const float v = base + 8.0f * f->dash_speed / 100.0f;
  const float e = AttachScaleByChannel(f, 17, v);
  if (e == kAttachYes) return cap;
  if (e == kAttachNo) return base;
  return v + e < cap ? v + e : cap;
}

void AttachDashClear(FighterObject* f) {
  if (f == nullptr) return;
  f->dash_frames = 0;
  f->dash_speed = 0.0f;
}

}  // extern "C"
