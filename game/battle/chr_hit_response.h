// How a fighter answers being hit now: 0 normally, 1, 3 or 4 for its protected states.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

int32_t ChrGetHitResponse(const FighterObject* fighter);

SDK_EXTERN_C_END
