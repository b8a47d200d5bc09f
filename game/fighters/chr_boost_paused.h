// Whether a fighter's boost timer runs at half speed: while the field is held.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 while anyone is in hit-stop, a stop counter runs, a two-fighter event runs, or the fighter's
// +532 has a bit of 0x3008000.
int32_t ChrBoostPaused(const FighterObject* fighter);

SDK_EXTERN_C_END
