#include "battle/goal_list.h"

#include "battle/battle_state.h"
#include "battle/goal_events.h"
#include "battle/player_entries.h"
#include "sdk/string.h"

namespace {

constexpr uint32_t kClearedStateFlags = 0x7D;

GoalState& goals() { return GameBattle.goals; }

}  // namespace

extern "C" {

void GoalStateReset(void) {
  memset(&goals(), 0, sizeof(GoalState));
  goals().word_20 = -1;
  goals().mode_word = GamePlayerEntries.word_8;
  GoalEventWord = 0;
}

void GoalStateClear(void) {
  GoalState& g = goals();
  g.flags &= ~kClearedStateFlags;
  g.word_36 = -1;
  g.frames = g.successes = g.success_limit = 0;
  memset(g.lists, 0, sizeof g.lists);
}

GoalCondition* GoalAdd(int32_t list, int32_t handler) {
  if (list < 0 || list >= kGoalLists) return nullptr;
  for (GoalCondition& c : goals().lists[list]) {
    if (c.handler != 0) continue;
    c.handler_index = handler;
    c.handler = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(GoalHandlerOf(handler)));
    c.times_required = 1;
    return &c;
  }
  return nullptr;
}

void GoalSetRequired(GoalCondition* c, int32_t count) {
  if (c != nullptr) c->times_required = count;
}

void GoalSetParam(GoalCondition* c, int32_t index, int32_t value) {
  if (c != nullptr && index >= 0 && index < kGoalIntParams) c->int_params[index] = value;
}

void GoalSetFloatParam(GoalCondition* c, int32_t index, float value) {
  if (c != nullptr && index >= 0 && index < kGoalFloatParams) c->float_params[index] = value;
}

int32_t GoalGetFirstCount(void) { return goals().lists[0][0].times_met; }

void GoalSetFirstCount(int32_t count) { goals().lists[0][0].times_met = count; }

}  // extern "C"
