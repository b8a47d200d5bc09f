// The game RNG recompiled against a host model of its generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "utils_guest.h"

namespace utils_test {
namespace {

// The generator as the game defines it: seed x 214013 + 2531011, draw = the seed's high half.
struct HostLcg {
  uint32_t seed;
  uint32_t next() {
    seed = seed * 214013u + 2531011u;
    return seed >> 16;
  }
};

class RandTest : public ::testing::Test {
 protected:
  void seed(u32 value) { guest.set_word(symbols::sym_GameMath + 16, value); }
  u32 seed() { return guest.word(symbols::sym_GameMath + 16); }
  UtilsGuest guest;
};

TEST_F(RandTest, FirstDrawFromSeedZero) {
  seed(0);
  EXPECT_EQ(guest.call(symbols::sym_game_rand, {}), 38u);
  EXPECT_EQ(seed(), 2531011u);
}

// Ten thousand draws in one guest loop, then a seed stored between calls (as a rollback
// does) and the draws after it.
TEST_F(RandTest, DrawsFollowTheHostGeneratorAndAStoredSeed) {
  constexpr u32 kDraws = 10000;
  HostLcg host{0x12345678u};
  seed(host.seed);
  guest.call(symbols::sym_utils_draws, {UtilsGuest::kOut, kDraws});
  for (u32 i = 0; i < kDraws; ++i) ASSERT_EQ(guest.word(UtilsGuest::kOut + 4 * i), host.next()) << "draw " << i;
  EXPECT_EQ(seed(), host.seed);

  host.seed = 0xCAFEF00Du;
  seed(host.seed);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(guest.call(symbols::sym_game_rand, {}), host.next());
}

TEST_F(RandTest, RangeStaysInsideAndScalesTheDraw) {
  struct Case {
    int32_t a, b;
  };
  const Case cases[] = {{0, 100}, {10, 20}, {-5, 5}, {7, 7}, {-100000, 100000}, {0, 65536}};
  HostLcg host{99u};
  seed(host.seed);
  for (int round = 0; round < 200; ++round) {
    for (const Case& c : cases) {
      const uint32_t r = host.next();
      const int32_t expected = c.a + static_cast<int32_t>((r * static_cast<uint32_t>(c.b - c.a)) >> 16);
      const auto got = static_cast<int32_t>(
          guest.call(symbols::sym_game_rand_range, {static_cast<u32>(c.a), static_cast<u32>(c.b)}));
      ASSERT_EQ(got, expected) << c.a << ".." << c.b;
      if (c.b > c.a) {
        ASSERT_GE(got, c.a);
        ASSERT_LT(got, c.b);
      }
    }
  }
}

TEST_F(RandTest, FloatIsADrawScaledIntoTheSpan) {
  HostLcg host{2024u};
  seed(host.seed);
  for (int i = 0; i < 500; ++i) {
    const float a = -2.5f;
    const float b = 4.0f;
    const float expected = a + (static_cast<float>(host.next()) * (b - a)) / 65536.0f;
    const float got = from_bits(guest.call(symbols::sym_utils_rand_float, {bits(a), bits(b)}));
    ASSERT_EQ(got, expected) << "draw " << i;
    ASSERT_GE(got, a);
    ASSERT_LT(got, b);
  }
}

}  // namespace
}  // namespace utils_test
