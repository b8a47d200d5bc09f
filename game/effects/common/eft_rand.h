// The effect random numbers: two seeds of their own at a fixed address (both part of the
// deterministic game state, which rollback and replays restore). Seed A serves the draws in
// a range, seed B the unit draws of the particle system.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct EftSeeds {
  uint32_t a;
  uint32_t b;
};
static_assert(sizeof(EftSeeds) == 8);

extern EftSeeds GameEftSeeds;

// a .. b, b excluded (seed A).
float effect_rand(float a, float b);
// 0 .. 1, 1 excluded (seed B).
float effect_rand_unit(void);
// low .. high - 1 for high >= low (seed A).
int32_t EftRandInt(int32_t low, int32_t high);
// Both seeds 0.
void EftRandReset(void);

SDK_EXTERN_C_END
