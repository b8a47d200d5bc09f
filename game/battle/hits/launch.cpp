#include "battle/hits/launch.h"

#include "battle/hits/launch_curves.h"
#include "battle/pair_event.h"

namespace {

constexpr uint32_t kDefeated = 0x1000;          // +528
constexpr uint32_t kAirborne = 0x4;             // +540
constexpr uint32_t kDownHit = 0x100;            // +544
constexpr uint32_t kDescentPending = 0x4;       // +560
constexpr uint32_t kKind8 = 0x20000, kKind10 = 0x80000;
constexpr int32_t kLowAngle = 0x6000;

using Curve = void (*)(FighterObject*, const FighterObject*, int32_t);

// The knock-down kinds 5-10 in bit order with their curves.
struct KindCurve {
  uint32_t bit;
  Curve curve;
};
constexpr KindCurve kCurves[] = {{0x4000, LaunchCurveE}, {0x8000, LaunchCurveB},  {0x10000, LaunchCurveA},
                                 {kKind8, LaunchCurveF}, {0x40000, LaunchCurveD}, {kKind10, LaunchCurveC}};

// Kind 8 in steps 21-29, kind 2 in 1-7 and kind 1 in 1-5 hold the pair in place.
bool event_holds_pair() {
  const PairEventState& e = GameEventBlock.event;
  switch (e.kind) {
    case 8: return e.step >= 21 && e.step <= 29;
    case 2: return e.step >= 1 && e.step <= 7;
    case 1: return e.step >= 1 && e.step <= 5;
    default: return false;
  }
}

// The attack's frames T, hang H, distance d and rise v: -d / T along both ground axes, v up, and
// a gravity that tops out after T/2 + H frames; with hang frames the descent takes its own
// gravity, switched at the top. A zero top or descent time keeps one gravity (the divisor taken
// as one frame for the top).
void explicit_trajectory(FighterObject* d) {
  const int32_t frames = d->trajectory_frames, hang = d->trajectory_hang;
  const float rise = d->trajectory_rise;
  d->speed_forward = 0.0f;
  d->speed_forward_change = 0.0f;
  const float across = -d->trajectory_distance / static_cast<float>(frames);
  d->speed_x = across;
  d->speed_z = across;
  d->speed_y = rise;
  d->speed_x_change = 0.0f;
  d->speed_z_change = 0.0f;
  const int32_t top = frames / 2 + hang;
  const float g = rise / static_cast<float>(top != 0 ? top : 1);
  d->speed_y_change = -(g < 0.0f ? -g : g);
  const int32_t descent = frames - top;
  uint32_t& flags = d->status[kFighterStatus560];
  if (hang == 0 || top == 0 || descent == 0) {
    flags &= ~kDescentPending;
    return;
  }
  const float up = d->speed_y_change * static_cast<float>(top * top) / 2.0f;
  d->descent_gravity = up / (static_cast<float>(descent * descent) / 2.0f);
  flags |= kDescentPending;
}

void launch_curve(FighterObject* d, const FighterObject* attacker) {
  const uint32_t word = d->status[kFighterStatus548];
  int32_t angle = attacker->attack_set.launch_angle;
  if ((word & kKind10) != 0 && (d->state_flags & kDefeated) != 0) angle = kLowAngle;
  if ((word & kKind8) != 0 && (d->status[kFighterStatus540] & kAirborne) == 0 &&
      (d->status[kFighterStatus544] & kDownHit) != 0)
    angle = kLowAngle;
  for (const KindCurve& k : kCurves) {
    if ((word & k.bit) == 0) continue;
    k.curve(d, attacker, angle);
    d->speed_x_change = 0.0f;
    d->speed_z_change = 0.0f;
    return;
  }
}

}  // namespace

extern "C" {

void BtlSetupLaunch(FighterObject* d) {
  if (d == nullptr || d->hold_link == 0 || event_holds_pair()) return;
  const auto* attacker = reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(d->hold_link));
  d->carried_speed = 0.0f;
  if (d->trajectory_frames > 0)
    explicit_trajectory(d);
  else
    launch_curve(d, attacker);
  d->trajectory_frames = 0;
  d->trajectory_distance = 0.0f;
  d->trajectory_rise = 0.0f;
}

}  // extern "C"
