// No goal-condition battle counts events yet.
#include "battle/goal_events.h"

extern "C" {

void GoalNoteEvent(const FighterObject*, int32_t) {}

}  // extern "C"
