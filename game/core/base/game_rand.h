// The game's random numbers: linear congruential generators whose seeds lie at fixed
// addresses that host features read and write, so the sequence of draws is part of the game's
// behaviour. Every draw advances its seed once. The game's own generator keeps its seed in
// GameMath's random_seed; the effects keep two of their own and draw through the seeded forms.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The next draw of `seed`, 0-65535.
uint32_t rand_next(uint32_t* seed);
// a + (draw x (b - a)) / 65536: a .. b, b excluded.
float rand_float_in(uint32_t* seed, float a, float b);
// a .. b - 1 for b >= a: a plus the high half of the draw times (b - a), low 32 bits.
int32_t rand_int_in(uint32_t* seed, int32_t a, int32_t b);

// The same draws from the game's own seed.
uint32_t game_rand(void);
float game_rand_float(float a, float b);
int32_t game_rand_range(int32_t a, int32_t b);
// Sets the game's own seed.
void MathSeedRandom(uint32_t seed);

SDK_EXTERN_C_END
