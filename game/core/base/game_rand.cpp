/*
 * Steps a seed and scales the high half of the result to a range. The game_ forms share
 * GameMath.random_seed, so one extra draw changes the results that follow.
 */
#include "core/base/game_rand.h"

#include "core/base/math_tables.h"

namespace {

constexpr uint32_t kMultiplier = 214013;
constexpr uint32_t kIncrement = 2531011;

}  // namespace

extern "C" {

uint32_t rand_next(uint32_t* seed) {
  *seed = *seed * kMultiplier + kIncrement;
  return (*seed >> 16) & 0xFFFF;
}

float rand_float_in(uint32_t* seed, float a, float b) {
  return a + (static_cast<float>(rand_next(seed)) * (b - a)) / 65536.0f;
}

int32_t rand_int_in(uint32_t* seed, int32_t a, int32_t b) {
  // Unsigned, so a wide range wraps without signed overflow. For 5 to 8 and a draw of 40352, 40352
  // * 3 >> 16 is 1, giving 6.
  const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
  return a + static_cast<int32_t>((rand_next(seed) * span) >> 16);
}

uint32_t game_rand(void) { return rand_next(&GameMath.random_seed); }

float game_rand_float(float a, float b) { return rand_float_in(&GameMath.random_seed, a, b); }

int32_t game_rand_range(int32_t a, int32_t b) { return rand_int_in(&GameMath.random_seed, a, b); }

void MathSeedRandom(uint32_t seed) { GameMath.random_seed = seed; }

}
