// The goal event word: the last event a fighter of team 0 reported for the goal conditions.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// 0 none.
extern int32_t GoalEventWord;

// The event word = event, for a fighter of team 0 only.
void GoalNoteEvent(const FighterObject* fighter, int32_t event);

SDK_EXTERN_C_END
