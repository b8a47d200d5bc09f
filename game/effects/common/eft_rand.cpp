/*
 * Draws effect numbers from two separate seeds, so unit draws do not disturb the sequence of range
 * draws; resetting both makes the same draws repeat.
 */
#include "effects/common/eft_rand.h"

#include "core/base/game_rand.h"
#include "core/base/pin.h"

GAME_PIN(EFT_SEEDS) EftSeeds GameEftSeeds;

extern "C" {

float effect_rand(float a, float b) { return rand_float_in(&GameEftSeeds.a, a, b); }

float effect_rand_unit(void) { return static_cast<float>(rand_next(&GameEftSeeds.b)) / 65536.0f; }

int32_t EftRandInt(int32_t low, int32_t high) { return rand_int_in(&GameEftSeeds.a, low, high); }

void EftRandReset(void) {
  GameEftSeeds.a = 0;
  GameEftSeeds.b = 0;
}

}  // extern "C"
