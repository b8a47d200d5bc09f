#include "battle/goal_list.h"

GoalListState GameGoals;

extern "C" {

int32_t GoalGetFirstCount(void) { return GameGoals.first_count; }

void GoalSetFirstCount(int32_t count) { GameGoals.first_count = count; }

}  // extern "C"
