// The clash event (kind 7): the two fighters' presses push a balance for 125 ticks while the
// camera swings around them; then the balance (or a clash material on one side only) decides
// the winner, who takes up to 0.75 gauge from the loser.
#include "battle/attach/attach_triggers.h"
#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/char_info.h"
#include "battle/events/event_driver.h"
#include "battle/pair_event.h"
#include "battle/pair_event_holds.h"
#include "fighters/chr_pair_events.h"

namespace {

constexpr uint32_t kPushUp = 0x1, kPushDown = 0x2;
constexpr uint32_t kClashMaterial = 0x40000;
constexpr int32_t kStillTicks = 10, kDecidingTick = 125, kMaterialBalance = 100;
constexpr int32_t kWinAction = 514, kLoseAction = 515, kDrawAction = 513, kRequest = 0x400;
constexpr int32_t kRefusesDefeat = 0x40;  // character property: a loss in a clash gives no winner
constexpr float kMostGauge = 0.75f;

PairEventState& e() { return GameEventBlock.event; }

void request(FighterObject* f, int32_t action) {
  f->state_flags |= kRequest;
  f->requested_action = action;
}

int32_t material_balance(FighterObject* a, FighterObject* b, int32_t balance) {
  const bool a_has = AttachTriggerCheck(a, b, nullptr, kClashMaterial, 0) == 1;
  const bool b_has = AttachTriggerCheck(b, a, nullptr, kClashMaterial, 0) == 1;
  if (a_has && !b_has) return kMaterialBalance;
  if (b_has && !a_has) return -kMaterialBalance;
  return balance;
}

void decide(FighterObject* a, FighterObject* b) {
  const int32_t balance = material_balance(a, b, e().clash_balance);
  e().clash_balance = balance;
  FighterObject* winner = balance > 0 ? a : balance < 0 ? b : nullptr;
  FighterObject* loser = winner == a ? b : a;
  if (winner != nullptr && ProgCharHasFlag(loser->character, kRefusesDefeat) != 0) winner = nullptr;
  if (winner == nullptr) {
    request(a, kDrawAction);
    request(b, kDrawAction);
  } else {
    request(winner, kWinAction);
    request(loser, kLoseAction);
    const float g = loser->gauge < kMostGauge ? loser->gauge : kMostGauge;
    BtlAddGauge(winner, g);
    BtlAddGauge(loser, -g);
  }
  BattleSideFlagsSetBit7();
  BtlEventCamFront();
  BtlResumeOthers();
  BtlUnfreezeAll();
  BtlEventEnd(1);
}

}  // namespace

extern "C" void BtlClashStep(void) {
  PairEventState& ev = e();
  if ((ev.clash_input & kPushUp) != 0) ++ev.clash_balance;
  if ((ev.clash_input & kPushDown) != 0) --ev.clash_balance;
  ev.clash_input = 0;
  const int32_t tick = ++ev.clash_ticks;
  if (tick <= kStillTicks) return;
  if (tick < kDecidingTick) {
    BtlEventCamSwing();
    return;
  }
  FighterObject* a = ChrEventFirst();
  FighterObject* b = ChrEventSecond();
  if (a != nullptr && b != nullptr) decide(a, b);
}
