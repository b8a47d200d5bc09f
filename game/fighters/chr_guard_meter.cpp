// The guard meter: worn by guarded hits (less for quick repeats), broken at 0 with a lower
// maximum after each break, refilled after a delay.
#include "battle/attach/attach_channels.h"
#include "fighters/chr_meter_owner.h"
#include "fighters/chr_meters.h"

namespace {

constexpr int32_t kRefillDelay = 60, kRefillStep = 12, kBreakStep = 2000, kBreaksTop = 3;
constexpr int32_t kGuardChannel = 15;
constexpr float kFullSentinel = 12345.0f;

int32_t meter_top(const FighterObject* f) { return kGuardMeterTop - kBreakStep * f->guard_breaks; }

int32_t hit_cost(int32_t value, int32_t delay) {
  // The two formulas meet: 200 costs 1400 and 201 costs 1401.
  int32_t cost = value <= 200 ? value * 7 : value + 1200;
  // The delay restarts at 60 with each hit and falls by one per refill call, so a high value means
  // a recent hit. A value of 100 costs 50 at a delay of 57 or more, 233 from 54, 350 from 50 and
  // 700 below that.
  if (delay >= 57) return 50;
  if (delay >= 54) {
    cost /= 3;
  } else if (delay >= 50) {
    cost /= 2;
  } else {
    return cost;
  }
  return cost < 10 ? 10 : cost;
}

}  // namespace

extern "C" {

int32_t ChrGetGuardMeter(const FighterObject* f) { return f == nullptr ? 0 : f->guard_meter; }

int32_t ChrDamageGuardMeter(const FighterObject* attacker, FighterObject* defender, int32_t value) {
  if (attacker == nullptr || defender == nullptr) return 0;
  int32_t cost = hit_cost(value, defender->guard_delay);
  if ((attacker->attack_set.flags_a & 0x2000000) != 0) cost = 0;
  const float change = AttachScaleByChannel(attacker, kGuardChannel, static_cast<float>(cost));
  // Two exact values replace the cost, with the whole meter or with nothing; any other change is
  // added to it.
  if (change == kFullSentinel) {
    cost = kGuardMeterTop;
  } else if (change == -kFullSentinel) {
    cost = 0;
  } else {
    const int32_t base = (attacker->attack_set.flags_b & 0x8000000) != 0 ? kGuardMeterTop : cost;
    cost = static_cast<int32_t>(static_cast<float>(base) + change);
    if (cost < 0) cost = 0;
  }
  defender->guard_meter -= cost;
  defender->guard_delay = kRefillDelay;
  if (defender->guard_meter > 0) return 0;
  // The break is counted before the meter is refilled, so the new maximum is already 2000 lower;
  // after three breaks it falls no further.
  if (defender->guard_breaks < kBreaksTop) ++defender->guard_breaks;
  defender->guard_meter = meter_top(defender);
  return 1;
}

void ChrRefillGuardMeter(FighterObject* f) {
  if (f == nullptr) return;
  FighterObject* holder = (f->state_flags & kFighterSharesOwnerVitals) != 0 ? ChrMeterHolder(f) : f;
  if (holder->guard_delay > 0) {
    // After a hit sets 60, sixty calls only count down and the 61st brings the first gain.
    --holder->guard_delay;
    return;
  }
  const int32_t top = meter_top(holder);
  holder->guard_meter = holder->guard_meter + kRefillStep > top ? top : holder->guard_meter + kRefillStep;
}

}  // extern "C"
