#include "core/base/game_rand.h"

#include "core/base/math_tables.h"

namespace {

constexpr uint32_t kMultiplier = 214013;
constexpr uint32_t kIncrement = 2531011;

}  // namespace

extern "C" {

uint32_t game_rand(void) {
  GameMath.random_seed = GameMath.random_seed * kMultiplier + kIncrement;
  return (GameMath.random_seed >> 16) & 0xFFFF;
}

float game_rand_float(float a, float b) {
  return a + (static_cast<float>(game_rand()) * (b - a)) / 65536.0f;
}

int32_t game_rand_range(int32_t a, int32_t b) {
  const uint32_t span = static_cast<uint32_t>(b) - static_cast<uint32_t>(a);
  return a + static_cast<int32_t>((game_rand() * span) >> 16);
}

}
