// The face animation's start and the blink timer.
#include <gtest/gtest.h>

#include "fighters_guest.h"
#include "guest_fighter_area.h"

namespace fighters_test {
namespace {

// The entry lies at 0x3000 (12288), past the 11712 bytes that the tests zero for the fighter, so
// the two do not overlap.
constexpr u32 kEntry = kFighter + 0x3000;
constexpr u32 kAnim = 416, kTime = 420, kStep = 428, kBlink = 432, kPeriod = 436, kFaceAction = 440, kSize = 496,
              kData = 500;

TEST(FaceData, AnAnimationStartsWithItsLoadedData) {
  FightersGuest g;
  for (u32 w = 0; w < 11712; w += 4) g.store(kFighter + w, 0);
  g.store(kFighter + 1648, bits(0.5f));
  g.store(kFighter + 1512, 77);
  // The fighter's words from +96 are indexed by animation number. Only slot 2 gets an entry here,
  // so slot 5 stays null from the clearing loop.
  g.store(kFighter + 96 + 4 * 2, kEntry);
  g.store(kEntry + 52, 0x1234560);
  g.store(kEntry + 56, 80);
  // A stale time, so that the zero read after the start proves a reset and not the cleared memory.
  g.store(kFighter + kTime, bits(9.0f));
  g.call(symbols::sym_ChrFaceAnimStart, {kFighter, 5});
  EXPECT_EQ(g.load(kFighter + kAnim), 5u);
  EXPECT_EQ(g.real(kFighter + kTime), 0.0f);
  EXPECT_EQ(g.real(kFighter + kStep), 1.0f);
  EXPECT_EQ(g.load(kFighter + kFaceAction), 77u);
  EXPECT_EQ(g.load(kFighter + kData), 0u) << "animation 5 is not loaded";
  g.call(symbols::sym_ChrFaceAnimStart, {kFighter, 2});
  EXPECT_EQ(g.load(kFighter + kData), 0x1234560u);
  EXPECT_EQ(g.load(kFighter + kSize), 80u) << "the resource's size goes with its data";
  g.call(symbols::sym_ChrFaceAnimStart, {kFighter, static_cast<u32>(-1)});
  EXPECT_EQ(g.load(kFighter + kAnim), 2u) << "a negative animation starts nothing";
}

TEST(FaceData, TheBlinkRestartsWithANewPeriod) {
  FightersGuest g;
  for (u32 w = 0; w < 11712; w += 4) g.store(kFighter + w, 0);
  g.store(symbols::sym_GameBattle + 12, 7);  // network play: the period is always 120
  g.store(kFighter + kPeriod, 10);
  // Seven ticks bring the count to 14, two a tick on average. That is already past the period of
  // 10, yet the restart comes only with the eighth tick, which also replaces the period.
  for (int i = 0; i < 7; ++i) g.call(symbols::sym_ChrBlinkTick, {kFighter});
  EXPECT_EQ(g.load(kFighter + kBlink), 14u);
  g.call(symbols::sym_ChrBlinkTick, {kFighter});
  EXPECT_EQ(g.load(kFighter + kBlink), 0u);
  EXPECT_EQ(g.load(kFighter + kPeriod), 120u);
  // This word is outside the fighter's block, so the clearing loop would not reset it.
  g.store(symbols::sym_GameBattle + 12, 0);
}

}  // namespace
}  // namespace fighters_test
