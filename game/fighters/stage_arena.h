// The stages' arena boxes: one row per stage id 0-30 at a fixed address, filled at start-up.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum { kStgArenaRows = 31 };

struct StgArenaBox {
  SdkVec3 minimum;
  SdkVec3 maximum;
};
static_assert(sizeof(StgArenaBox) == 24);

extern StgArenaBox StgArenaBoxes[kStgArenaRows];

// The current stage's minimum (0) or maximum (1) corner: stage ids 51-55 use rows 1-5, ids
// outside 0-30 row 1. Another corner stops the module.
const SdkVec3* StgGetArenaCorner(int32_t corner);

SDK_EXTERN_C_END
