// The damage and gauge carried between battles, which a fighter's reset between rounds asks for.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// k 0 store, 1 clear, 2 restore. No outcome is recorded yet: nothing changes.
void BtlCarryOver(FighterObject* fighter, int32_t k);

SDK_EXTERN_C_END
