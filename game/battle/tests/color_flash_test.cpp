// The colour flash of the body model, frame by frame.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kFlashBase = 11040, kColourA = 11044, kColourB = 11048, kCurrent = 11056, kFrame = 11060,
              kPeriod = 11064, kPasses = 11068, kPhase = 11072;

// Each byte from `from` toward `to` by k / 256 (the shift rounds toward minus infinity).
u32 blend(u32 from, u32 to, int32_t k) {
  u32 out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int32_t a = (from >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    out |= (static_cast<u32>(a + (((b - a) * k) >> 8)) & 0xFF) << shift;
  }
  return out;
}

// The colours of n passes of period p between a and b, then the 10-frame fade to `base`.
std::vector<u32> flash_colours(u32 a, u32 b, u32 base, int32_t p, int32_t n) {
  std::vector<u32> out;
  u32 from = a, to = b;
  for (int32_t pass = 0; pass < n; ++pass) {
    for (int32_t t = 1; t <= p; ++t) out.push_back(blend(from, to, 255 * t / p));
    std::swap(from, to);
  }
  const u32 last = out.back();
  for (int32_t t = 1; t <= 10; ++t) out.push_back(blend(last, base, 255 * t / 10));
  return out;
}

TEST(ColorFlash, TwoPassesOfEightFramesThenTheFade) {
  BattleGuest g;
  const u32 f = g.add(0, 0);
  const u32 a = 0xFF2040C0u, b = 0x80F01008u, base = 0xFFFFFFFFu;
  g.store(f + kFlashBase, base);
  EXPECT_EQ(g.call(symbols::sym_ChrSetColorFlash, {f, a, b, 0, 8, 2}), 1u);
  const std::vector<u32> want = flash_colours(a, b, base, 8, 2);
  ASSERT_EQ(want.size(), 26u);
  for (std::size_t i = 0; i < want.size(); ++i) {
    g.call(symbols::sym_ChrColorFlashTick, {f});
    ASSERT_EQ(g.load(f + kCurrent), want[i]) << "frame " << i + 1;
    if (i == 7) EXPECT_EQ(g.load(f + kPhase), 1u) << "the second pass runs from B to A";
    if (i == 15) {
      EXPECT_EQ(g.sload(f + kPhase), -1) << "the fade starts";
      EXPECT_EQ(g.load(f + kPeriod), 10u);
      EXPECT_EQ(g.load(f + kColourA), want[15]);
      EXPECT_EQ(g.load(f + kColourB), base);
    }
  }
  EXPECT_EQ(g.load(f + kPasses), 0u);
  g.call(symbols::sym_ChrColorFlashTick, {f});
  EXPECT_EQ(g.load(f + kCurrent), want.back()) << "the flash is over";
}

TEST(ColorFlash, ANegativeCountArmsOneFadeAndAPeriodOfZeroCountsAsOne) {
  BattleGuest g;
  const u32 f = g.add(0, 0);
  g.call(symbols::sym_ChrSetColorFlash, {f, 0x00000000u, 0x10203040u, 0, 4, static_cast<u32>(-1)});
  EXPECT_EQ(g.load(f + kPasses), 1u);
  EXPECT_EQ(g.sload(f + kPhase), -1);
  for (int i = 0; i < 4; ++i) g.call(symbols::sym_ChrColorFlashTick, {f});
  EXPECT_EQ(g.load(f + kCurrent), blend(0, 0x10203040u, 255));
  EXPECT_EQ(g.load(f + kPasses), 0u);
  // A period of 0 would divide by zero in the tick.
  g.call(symbols::sym_ChrSetColorFlash, {f, 0x00000000u, 0x80808080u, 0, 0, 1});
  EXPECT_EQ(g.load(f + kPeriod), 1u);
  g.call(symbols::sym_ChrColorFlashTick, {f});
  EXPECT_EQ(g.load(f + kCurrent), blend(0, 0x80808080u, 255));
  EXPECT_EQ(g.load(f + kFrame), 0u);
  EXPECT_EQ(g.call(symbols::sym_ChrSetColorFlash, {0, 0, 0, 0, 8, 1}), 0u);
}

}  // namespace
}  // namespace battle_test
