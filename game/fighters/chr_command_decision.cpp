// The command decision of the selection chain: a matched command, an action program's
// decision or a buffered button, by what the fighter is doing.
#include "battle/btl_gauge.h"
#include "battle/goal_events.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/action_programs.h"
#include "fighters/chr_commands.h"
#include "fighters/chr_conditions.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_select_action.h"
#include "fighters/chr_status.h"
#include "fighters/chr_words.h"

namespace {

constexpr uint32_t kNoRebind = 0x1000000, kMirroredTurn = 0x40;  // command flags
constexpr int32_t kGuardCancelGoal = 2, kGuardCancelEffect = 32;

bool any(uint32_t word, uint32_t bits) { return (word & bits) != 0; }
bool gate(FighterObject* f, int32_t test) { return ChrCommandConditions(f, test) != 0; }

void rebind_always(FighterObject* f) {
  ChrBindCommands(f, kChrBindAllKeeping);
  ChrBindActionTable(f, -1);
}

void rebind(FighterObject* f, uint32_t flags) {
  if ((flags & kNoRebind) == 0) rebind_always(f);
}

// A matched command taken: the commands rebound, and its cancel mark.
int32_t take_matched(FighterObject* f, uint32_t flags) {
  const int32_t action = f->matched_action;
  rebind(f, flags);
  if (any(ChrWordOf(f, 560), 0x1000)) ChrWord(f, 540) |= 0x200000;
  return action;
}

// The cancel mark; +564 0x40 for a fighter that was not free when the decision began.
void mark_cancel(FighterObject* f, bool was_free) {
  ChrWord(f, 540) |= 0x200000;
  if (!was_free) ChrWord(f, 564) |= 0x40;
}

// The button table's buffered entry; its answer rebinds the action programs.
int32_t take_buffered(FighterObject* f, int32_t mode) {
  const int32_t action = ChrSelectButtonMove(f, -1, mode);
  if (action != -1) {
    ChrBindActionTable(f, -1);
    ChrWord(f, 556) |= 0x800000;
  }
  return action;
}

// The action program's decision at the read index; a throw attempt sets the throw up on the
// fighter it last hit and answers nothing itself.
int32_t take_decision(FighterObject* f) {
  const ActionDecision& d = f->decisions[f->decision_read];
  if (d.linked == -1) {
    f->decision_read = (f->decision_read + 1) % kActionDecisions;
    f->committed_action = -1;
    ChrWord(f, 540) |= 0xC0000;
    ChrWord(f, 556) |= 0x800000;
    return d.action;
  }
  f->connect_action = d.linked;
  f->linked_action = d.third;
  f->grab_link = f->target = f->hit_link;
  FighterObject* thrown = reinterpret_cast<FighterObject*>(f->hit_link);
  if (thrown != nullptr && !any(ChrWordOf(thrown, 568), 0x4) && any(ChrWordOf(thrown, 532), 0x100000)) {
    ChrWord(thrown, 548) = 0;
    ChrWord(f, 560) |= 0x20 | 0x200;
    f->decision_read = (f->decision_read + 1) % kActionDecisions;
    ChrWord(f, 540) |= 0xC0000;
    ChrPushHistory(f, f->connect_action);
  }
  return -1;
}

// An attack that can be cancelled. `taken` tells whether the answer takes the fighter's control.
int32_t cancel_attack(FighterObject* f, uint32_t flags, bool was_free, bool* taken) {
  if (gate(f, 0) && !any(ChrWordOf(f, 556), 0x800) && !any(ChrWordOf(f, 540), 0x200000) &&
      (any(flags, kMirroredTurn) || !any(ChrWordOf(f, 532), 0xC000)) && gate(f, 1)) {
    const int32_t action = take_matched(f, flags);
    f->command_history[0] = -1;
    return action;
  }
  const bool guard_cancel = gate(f, 3);
  if (guard_cancel && ChrHasBoostSlot(f) == 0) {
    rebind_always(f);
    mark_cancel(f, was_free);
    BtlAddGauge(f, -ChrUsageCost(f));
    ChrAddUsageCounter(f, 1);
    GoalNoteEvent(f, kGuardCancelGoal);
    EftSpawnHitEffect(f, nullptr, nullptr, nullptr, nullptr, kGuardCancelEffect, -1, nullptr);
    return 0;
  }
  int32_t action = ChrDecisionReady(f) != 0 ? take_decision(f) : -1;
  if (action == -1) action = take_buffered(f, 1);
  if (action != -1) {
    *taken = true;
    return action;
  }
  if (!guard_cancel || ChrInCancelWindow(f) == 0) return -1;
  action = ChrSelectButtonMove(f, -1, 0);
  rebind_always(f);
  mark_cancel(f, was_free);
  return action;
}

int32_t in_the_air(FighterObject* f, uint32_t flags, bool* taken) {
  const uint32_t s532 = ChrWordOf(f, 532);
  if (!any(s532, 0x400)) {
    if (any(s532, 0x2100000) || !gate(f, 0) || !gate(f, 5)) return -1;
    return take_matched(f, flags);
  }
  ChrWord(f, 540) &= ~0x2C0000u;
  if (gate(f, 0) && gate(f, 2)) {
    const int32_t matched = f->matched_action;
    rebind(f, flags);
    if (matched == 6 || matched == 7) f->buffered_move = matched;
  }
  if (f->motion_frame / 256 >= 4) return -1;
  *taken = true;
  return take_buffered(f, 0);
}

int32_t standing(FighterObject* f, uint32_t flags, bool* taken) {
  ChrWord(f, 540) &= ~0x2C0000u;
  if (!gate(f, 0) || !gate(f, 2)) {
    *taken = true;
    return take_buffered(f, 0);
  }
  const int32_t action = take_matched(f, flags);
  if (any(ChrWordOf(f, 540), 0x400000) && (ChrWordOf(f, 532) & 0x21) == 0x21) ChrWord(f, 540) |= 0x800000;
  return action;
}

}  // namespace

extern "C" {

int32_t ChrCommandDecision(FighterObject* f) {
  const uint32_t flags = f->matched_flags, s532 = ChrWordOf(f, 532);
  bool taken = false;
  int32_t action;
  if (any(s532, 0x2000) && !any(s532, 0x2100000)) {
    action = cancel_attack(f, flags, any(ChrWordOf(f, 540), 0x1), &taken);
  } else if (!any(ChrWordOf(f, 540), 0x1) && (s532 & 0x21) != 0x21) {
    action = in_the_air(f, flags, &taken);
  } else {
    action = standing(f, flags, &taken);
  }
  if (taken && action != -1) ChrWord(f, 540) = (ChrWordOf(f, 540) & ~0x1u) | 0x2u;
  return action;
}

}  // extern "C"
