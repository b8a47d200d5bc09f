// The lift of a fighter's model node 55 toward a target height, stepped once a frame.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Armed unless +552 has bit 0x1; 1.
int32_t ChrSetModelLift(FighterObject* fighter, int32_t target, int32_t frames);
// While armed with frames left: the height moves by (target - height) / frames; 1.
int32_t ChrModelLiftTick(FighterObject* fighter);

SDK_EXTERN_C_END
