/*
 * While a fighter is in one of four actions, guard input or the last hitter can turn that action
 * into another. The triggers do not start the new action themselves: they leave a request flag and
 * an action number on the fighter. They run in a fixed order and share that one request, so a
 * later trigger replaces the action number of an earlier one. The remaining functions answer small
 * questions about fighter state.
 */
#include "battle/chr_action_triggers.h"

#include "battle/attach/attach_triggers.h"
#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/btl_vitals.h"
#include "battle/chr_opponents.h"
#include "battle/chr_signals.h"
#include "battle/goal_events.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"

namespace {

constexpr uint32_t kGuardCancelGrant = 0x40, kCounterGrant = 0x80;  // attachment flags +24
constexpr uint32_t kGuardInput = 0x40;
constexpr uint32_t kRequest = 0x400;  // +528
constexpr uint32_t kTriedCatch = 0x4;  // +544
constexpr int32_t kGuardCancelAction = 296, kCounterAction = 410, kCatchAction = 413;
constexpr int32_t kGuardCancelSlot = 15, kGuardCancelFrames = 20;
constexpr int32_t kGuardCancelGoal = 4, kCounterGoal = 6, kGuardCancelNotice = 28;
constexpr float kGuardCancelCost = 0.3f;
constexpr int32_t k544 = 3;

bool triggering_action(int32_t action) { return action == 24 || action == 32 || action == 33 || action == 34; }

bool guard_input(const FighterObject* f) { return ((f->input.pressed | f->input.held) & kGuardInput) != 0; }

void request(FighterObject* f, int32_t action) {
  f->state_flags |= kRequest;
  f->requested_action = action;
}

void guard_cancel(FighterObject* f) {
  BtlAddGauge(f, -kGuardCancelCost);
  request(f, kGuardCancelAction);
  // The status slot may be refused; the gauge is already spent and the action requested by then,
  // and both stand without it.
  if (FighterStatusSlot* slot = ChrStatusAdd(f, kGuardCancelSlot, 0, 1)) {
    slot->flags |= 0x100;
    slot->timer = kGuardCancelFrames;
  }
  GoalNoteEvent(f, kGuardCancelGoal);
  BtlBroadcastNotice(kGuardCancelNotice, f->player);
}

// The fighter that last hit this one, or its owner for a companion or set-up partner.
FighterObject* last_hitter(const FighterObject* f) {
  FighterObject* t = reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(f->hold_link));
  // The mask joins three flags, 0x40, 0x20 and 0x8. The owner can be null, so callers must test
  // the result.
  if (t != nullptr && (t->state_flags & 0x68) != 0) t = ChrGetOwner(t);
  return t;
}

}  // namespace

extern "C" {

void ChrActionTriggers(FighterObject* f) {
  if (f == nullptr || !triggering_action(f->action)) return;
  // The gauge must exceed the cost: at exactly 0.3 the cancel does not happen.
  if ((f->attach_flags & kGuardCancelGrant) != 0 && BtlGetGauge(f) > kGuardCancelCost && guard_input(f)) {
    guard_cancel(f);
  }
  // Not an else branch: with both grants, the cancel's cost is still paid, but the counter's
  // action is the one left requested.
  if ((f->attach_flags & kCounterGrant) != 0 && guard_input(f)) {
    request(f, kCounterAction);
    GoalNoteEvent(f, kCounterGoal);
  }
  FighterObject* t = last_hitter(f);
  if (t != nullptr && (f->status[k544] & kTriedCatch) == 0 && AttachTriggerCheck(f, t, nullptr, 0x200000, 0) == 1) {
    request(f, kCatchAction);
    ChrChangeOpponent(f, t);
  }
  // Set whether or not the catch succeeded or a hitter existed, so the catch is tried once and not
  // again until the bit is cleared.
  f->status[k544] |= kTriedCatch;
}

int32_t ChrCanGaugeEscape(const FighterObject* f) {
  if (f == nullptr) return 0;
  // All three bits of 0x2480 must be set; one or two of them are not enough.
  if (f->action == 3 && (f->status[kFighterStatus532] & 0x2480) == 0x2480) return 1;
  return (f->attack_set.flags_b & 0x1000000) != 0 ? 1 : 0;
}

uint32_t ChrBattleRecordFlags(const FighterObject* f) {
  if (f == nullptr || f->player < 0 || f->player >= kBattlePlayers) return 0;
  return GameBattle.player_slots[f->player].entry_flags;
}

void ChrMarkDownFlag(FighterObject* f) {
  if (f == nullptr) return;
  if ((f->status[kFighterStatus552] & 0x2000000) != 0 || (f->status[kFighterStatus548] & 0x200000) != 0) {
    f->status[kFighterStatus556] |= 0x20;
  }
}

}  // extern "C"
