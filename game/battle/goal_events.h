// Events a goal-condition battle counts for a fighter.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

void GoalNoteEvent(const FighterObject* fighter, int32_t event);

SDK_EXTERN_C_END
