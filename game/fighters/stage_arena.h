// The stages' fixed boxes: the arena box of every stage id 0-30, filled at start-up, and the
// current stage's two bounds boxes; and the stage effect object a stage may register.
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

// Minimum and maximum corners of bounds boxes 0 and 1, at a fixed address.
struct StageBounds {
  SdkVec3 min[2];
  SdkVec3 max[2];
};
static_assert(sizeof(StageBounds) == 48);

extern StageBounds GameStageBounds;
extern void* StgEffectPointer;

void StgBoundsReset(void);
void StgSetBoundsMax(int32_t k, const SdkVec3* point);
void StgSetBoundsMin(int32_t k, const SdkVec3* point);
// 1 when the point lies in box k, faces included; 0 also for a box other than 0 and 1.
int32_t StgInBounds(int32_t k, const SdkVec3* point);

void* StgEffectObject(void);

SDK_EXTERN_C_END
