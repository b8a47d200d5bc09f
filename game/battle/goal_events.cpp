#include "battle/goal_events.h"

#include "shared/fighter_object.h"

extern "C" {

void GoalNoteEvent(const FighterObject* fighter, int32_t event) {
  if (fighter != nullptr && fighter->team == 0) GoalEventWord = event;
}

}  // extern "C"
