// The damage and gauge carried between battles in the score records, and the per-battle
// counters cleared between them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// k 0 store, 1 clear the counters, 2 restore (then clear), other k nothing.
void BtlCarryOver(FighterObject* fighter, int32_t k);
// BtlCarryOver of every object of the four team lists.
void BtlCarryOverAll(int32_t k);

SDK_EXTERN_C_END
