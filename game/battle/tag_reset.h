// The tag switch's reset: a main fighter and its partner lose their boost and side-meter
// state, the partner takes the fighter's place on the ground and the switch is announced.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// A main fighter's boost slots, boost time, gauge in boost mode, side meter and switch words
// cleared (a tag-team member outside the side rule also drops its penalty level): 1; 0 for
// companion and set-up objects.
int32_t ChrClearBoost(FighterObject* fighter, int32_t unused);
// Both fighters of a main fighter's pair cleared, the partner put at the fighter's position
// at height 0, notice 36 broadcast and goal event 9 noted for the fighter's target.
void ChrTagReset(FighterObject* fighter);

SDK_EXTERN_C_END
