// What a fighter's reset between rounds asks of the vitals and of the round outcome.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The vitals' start values by the reset kind. The vitals block is not kept yet: nothing changes.
void ChrVitalsReset(FighterObject* fighter, int32_t kind);
// The damage and gauge carried between battles (k 0 store, 1 clear, 2 restore). No outcome is
// recorded yet: nothing changes.
void BtlCarryOver(FighterObject* fighter, int32_t k);

SDK_EXTERN_C_END
