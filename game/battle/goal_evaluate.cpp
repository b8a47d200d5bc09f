// The goal evaluation, the pre-check that re-arms and resets conditions, the mark of a met
// test and the finish.
#include "battle/battle_state.h"
#include "battle/goal_list.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_slots.h"
#include "shared/fighter_object.h"

namespace {

enum : uint32_t {
  kMet = 0x1, kSuspended = 0x2, kRearmClears = 0x8, kResetOnLaunch = 0x10, kResetOnGround = 0x20,
  kFinishChecked = 0x40, kFinishRearms = 0x80, kResetUnsuspends = 0x100
};
constexpr uint32_t kMarkingOff = 0x2, kQuietFinish = 0x20;  // state flags
constexpr uint32_t kMayAct = 0x1, kBusy532 = 0x38, kLaunched540 = 0x100000, kAir532 = 0x18, kHeld540 = 0x4;
constexpr uint32_t kGoalClearedMessage = 0x8000;
constexpr int32_t kGoOn = 0, kCleared = 1, kFailed = 2;
constexpr int32_t kAnyMet = 0, kAllMet = 1, kRunning = 2, kAnyFails = 3, kAllFail = 4;
constexpr int32_t kGoalMode = 2, kWirelessMode = 7, kWirelessGoals = 2;

GoalState& goals() { return GameBattle.goals; }

uint32_t word(const FighterObject* f, int32_t n) { return f->status[n]; }

bool test(GoalCondition& c, FighterObject* f) {
  const GoalHandler h = GoalHandlerOf(c.handler_index);
  return h != nullptr && h(&c, f) != 0;
}

bool passes(GoalCondition& c, FighterObject* f) { return GoalPrecheck(&c, f) != 0 && test(c, f); }

// Lists 0 and 3: the first record that passes and whose test holds.
bool any_met(int32_t list, FighterObject* f) {
  for (GoalCondition& c : goals().lists[list]) {
    if (c.handler == 0) break;
    if (passes(c, f)) return true;
  }
  return false;
}

// Lists 1 and 4: at least one record, every one latched or met now.
bool all_met(int32_t list, FighterObject* f) {
  int32_t counted = 0, met = 0;
  for (GoalCondition& c : goals().lists[list]) {
    if (c.handler == 0) break;
    ++counted;
    const bool checked = GoalPrecheck(&c, f) != 0;
    if ((c.flags & kMet) != 0 || (checked && test(c, f))) ++met;
  }
  return counted > 0 && met == counted;
}

void run_list_2(FighterObject* f) {
  for (GoalCondition& c : goals().lists[kRunning]) {
    if (c.handler == 0 || (c.flags & kFinishChecked) != 0) break;
    passes(c, f);
  }
}

void rearm_lists_0_and_1() {
  goals().successes = 0;
  for (int32_t list = kAnyMet; list <= kAllMet; ++list) {
    for (GoalCondition& c : goals().lists[list]) {
      c.times_met = 0;
      c.flags &= ~kMet;
    }
  }
}

}  // namespace

extern "C" {

int32_t GoalEvaluate(void) {
  const BattleState& b = GameBattle;
  if (b.game_mode != kGoalMode && !(b.game_mode == kWirelessMode && b.game_sub_mode == kWirelessGoals)) return kGoOn;
  ++goals().frames;
  FighterObject* f = ChrGetByPlayer(0);
  if (f == nullptr) return kGoOn;
  if (any_met(kAnyMet, f) || all_met(kAllMet, f)) return GoalFinish(f);
  run_list_2(f);
  if (any_met(kAnyFails, f) || all_met(kAllFail, f)) return kFailed;
  if (goals().success_limit > 0 && goals().successes >= goals().success_limit) return GoalFinish(f);
  return kGoOn;
}

int32_t GoalPrecheck(GoalCondition* c, const FighterObject* f) {
  const auto* last = reinterpret_cast<const FighterObject*>(static_cast<uintptr_t>(c->last_fighter));
  if (last != nullptr && (word(last, kFighterStatus540) & kMayAct) != 0 && (word(last, kFighterStatus532) & kBusy532) == 0) {
    c->flags &= ~kSuspended;
    if ((c->flags & kRearmClears) != 0) {
      goals().successes = 0;
      c->times_met = 0;
      c->flags &= ~kMet;
    }
  }
  const bool reset = ((c->flags & kResetOnLaunch) != 0 && (word(f, kFighterStatus540) & kLaunched540) != 0) ||
                     ((c->flags & kResetOnGround) != 0 && (word(f, kFighterStatus532) & kAir532) == 0 &&
                      (word(f, kFighterStatus540) & kHeld540) == 0);
  if (reset) {
    goals().successes = 0;
    c->times_met = 0;
    c->flags &= ~kMet;
    if ((c->flags & kResetUnsuspends) != 0) c->flags &= ~kSuspended;
  }
  return (c->flags & kSuspended) == 0 ? 1 : 0;
}

void GoalMark(GoalCondition* c, FighterObject* g) {
  if ((goals().flags & kMarkingOff) != 0) return;
  ++goals().successes;
  c->flags |= kSuspended;
  c->last_fighter = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(g));
  if (c->times_required < 0) return;
  if (++c->times_met >= c->times_required) c->flags |= kMet;
}

int32_t GoalFinish(FighterObject* f) {
  bool unmet = false;
  for (GoalCondition& c : goals().lists[kRunning]) {
    if (c.handler == 0) break;
    const bool met = (c.flags & kMet) != 0 || ((c.flags & kFinishChecked) != 0 && test(c, f));
    if (met) continue;
    if ((c.flags & kFinishRearms) != 0) {
      rearm_lists_0_and_1();
      return kGoOn;
    }
    unmet = true;
  }
  if (unmet) return kFailed;
  if ((goals().flags & kQuietFinish) != 0) return kCleared;
  GameSysWork.task_message.code = 0;
  GameSysWork.task_message.value = 0;
  TaskBroadcast(kGoalClearedMessage);
  return kCleared;
}

}  // extern "C"
