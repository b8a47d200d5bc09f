// The game's random numbers: one linear congruential generator whose seed (GameMath's
// random_seed, at a fixed address) host features read and write, so the sequence of draws is
// part of the game's behaviour. Every call advances the seed once.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The next draw, 0-65535.
uint32_t game_rand(void);
// a + (draw x (b - a)) / 65536: a .. b, b excluded.
float game_rand_float(float a, float b);
// a .. b - 1 for b >= a: a plus the high half of the draw times (b - a), low 32 bits.
int32_t game_rand_range(int32_t a, int32_t b);

SDK_EXTERN_C_END
