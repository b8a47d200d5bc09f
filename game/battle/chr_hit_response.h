// How a fighter answers being hit now: 0 normally, 1, 3 or 4 for its protected states.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// 0 for null.
int32_t ChrGetHitResponse(const FighterObject* fighter);
// 1 when the hit response is n.
int32_t ChrHitResponseIs(const FighterObject* fighter, int32_t n);

SDK_EXTERN_C_END
