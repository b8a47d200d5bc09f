// Effect look-ups: the colour that tints effects on each stage and the size factor of each
// character's effects.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The GE colour (A-B-G-R from the high byte down) of the battle's stage: stage 1's without a
// stage object, stage 0's when the object's word after its id is positive; ids 51-55 use
// 1-5's, and ids the table lacks stage 0's.
uint32_t EftStageColour(int32_t ignored);
// 1.0 for every character, and for ids past the table.
float EftCharScale(int32_t character);

SDK_EXTERN_C_END
