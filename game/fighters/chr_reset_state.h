// A fighter's battle state put back to its start before a battle and between rounds.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Kind -1 and 0 clear the most (0 also the per-battle carry-over and the computer player's
// records); other kinds keep the status slots marked for them and the timed states.
void ChrResetState(FighterObject* fighter, int32_t kind);

SDK_EXTERN_C_END
