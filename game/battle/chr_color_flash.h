// The colour flash of a fighter's body model: n passes between two colours over P frames
// each, then a 10-frame fade back to the base colour.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Arms the flash from frame t; a negative n arms one final fade from A to B. A period of 0 or
// less is taken as 1. 1, or 0 for null.
int32_t ChrSetColorFlash(FighterObject* fighter, uint32_t a, uint32_t b, int32_t t, int32_t period, int32_t n);
// One frame of the flash while passes are left.
void ChrColorFlashTick(FighterObject* fighter);

SDK_EXTERN_C_END
