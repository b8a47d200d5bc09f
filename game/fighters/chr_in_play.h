// Whether a fighter takes part in the round: its action is neither of the two out-of-play
// actions.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

int ChrInPlay(const FighterObject* fighter);

SDK_EXTERN_C_END
