// The revival, penalty level, stat modifiers, usage counter and guard meter against the
// description's cases.
#include <gtest/gtest.h>

#include <bit>

#include "fighters_guest.h"
#include "guest_fighter_area.h"

namespace fighters_test {
namespace {

// Checks the per-fighter meters by storing raw words at their offsets in guest memory, calling one
// routine and comparing its return value, the stored result or the five derived floats. Setters
// clamp their input and the derived values have limits of their own, so the inputs are chosen to
// fall on both sides of those bounds. Flags in the word at +528 mark a fighter that depends on an
// owner, whose address is at +11356; the usage scale and stat modifiers are then taken from there.
// The guard meter and revival tests build on what their earlier calls left behind.
constexpr u32 kMeterOut = kFighter + 0x6000;
constexpr u32 kUsage = 11638, kPenalty = 11640, kGuard = 664, kDelay = 668, kBreaks = 672;

struct Meters {
  FightersGuest g;
  Meters() {
    // Clears past +0x6000, so the output area of the floats starts at zero along with the fighter.
    for (u32 w = 0; w < 0x6100; w += 4) g.store(kFighter + w, 0);
  }
  // The first three values are checked against the penalty level, the fourth is the usage scale
  // and the fifth the cost of the next use. They are worked out anew on each call, so a test has
  // to ask again after a change.
  std::array<float, 5> floats() {
    g.call(symbols::sym_meter_floats, {kFighter, kMeterOut});
    return {g.real(kMeterOut), g.real(kMeterOut + 4), g.real(kMeterOut + 8), g.real(kMeterOut + 12),
            g.real(kMeterOut + 16)};
  }
  u32 call(u32 fn, std::initializer_list<u32> args) { return g.call(fn, args); }
};

TEST(ChrMeters, PenaltyLevel) {
  Meters m;
  // 31 is cut to 30 and -5, passed as an unsigned word, is still read as negative and raised to 0.
  EXPECT_EQ(m.call(symbols::sym_ChrSetPenaltyLevel, {kFighter, 31}), 30u);
  auto f = m.floats();
  EXPECT_FLOAT_EQ(f[0], -0.9f);
  EXPECT_FLOAT_EQ(f[1], -0.15f);
  EXPECT_EQ(f[2], 0.0f);
  EXPECT_EQ(m.call(symbols::sym_ChrSetPenaltyLevel, {kFighter, static_cast<u32>(-5)}), 0u);
  EXPECT_EQ(m.floats()[0], 0.0f);
  m.g.store(kFighter + 528, 0x8);
  EXPECT_EQ(m.call(symbols::sym_ChrSetPenaltyLevel, {kFighter, 10}), 0u) << "a companion has none";
  EXPECT_EQ(m.g.load(kFighter + kPenalty), 0u);
}

TEST(ChrMeters, UsageCounterScaleAndCost) {
  Meters m;
  struct Case {
    u32 counter;
    float scale, cost;
  };
  // The scale is 1 + 0.1 * counter up to 3.0, so 25 gives 3.0 and not 3.5. The cost is 1.5 * (0.3
  // + 0.4 * counter) up to 4.5: 1 gives 1.05, while 7 would give 4.65 and is cut.
  for (const Case& c : {Case{0, 1.0f, 0.45f}, Case{1, 1.1f, 1.05f}, Case{7, 1.7f, 4.5f}, Case{25, 3.0f, 4.5f}}) {
    m.call(symbols::sym_ChrSetUsageCounter, {kFighter, c.counter});
    const auto f = m.floats();
    EXPECT_FLOAT_EQ(f[3], c.scale) << c.counter;
    EXPECT_FLOAT_EQ(f[4], c.cost) << c.counter;
  }
  EXPECT_EQ(m.call(symbols::sym_ChrSetUsageCounter, {kFighter, 20000}), 10000u);
  // The counter is 16 bits wide and the penalty level follows directly after it, so a whole-word
  // load has to be masked.
  EXPECT_EQ(m.g.load(kFighter + kUsage) & 0xFFFF, 10000u);
  // A companion's scale is its owner's.
  m.g.store(kFighter + 528, 0x8);
  m.g.store(kFighter + 11356, kOwner);
  // The companion's own counter is still 10000, which would give 3.0. The 1.5 can therefore come
  // only from the owner's 5.
  m.g.guest().runtime().memory.store16(kOwner + kUsage, 5);
  EXPECT_FLOAT_EQ(m.floats()[3], 1.5f);
}

TEST(ChrMeters, StatModifiersClampAndShareTheOwners) {
  Meters m;
  EXPECT_EQ(m.call(symbols::sym_ChrAddStatMod, {kFighter, 2, 150}), 100u);
  // The clamp is applied to the sum: 100 - 250 = -150 becomes -100.
  EXPECT_EQ(m.call(symbols::sym_ChrAddStatMod, {kFighter, 2, static_cast<u32>(-250)}), static_cast<u32>(-100));
  EXPECT_EQ(m.call(symbols::sym_ChrAddStatMod, {kFighter, 7, 5}), 0u) << "an index outside 0-6";
  EXPECT_EQ(m.call(symbols::sym_ChrAddStatMod, {0, 1, 5}), 0u);
  m.g.store(kFighter + 528, 0x40);
  m.g.store(kFighter + 11356, kOwner);
  m.call(symbols::sym_ChrAddStatMod, {kFighter, 0, 12});
  EXPECT_EQ(m.g.load(kOwner + 11684) & 0xFFFF, 12u) << "a set-up partner adds to its owner's";
  EXPECT_EQ(m.call(symbols::sym_ChrGetStatMod, {kFighter, 0}), 12u);
}

TEST(ChrMeters, GuardMeterWearsAndBreaks) {
  Meters m;
  const u32 attacker = kOwner;
  struct Case {
    u32 delay, value, cost;
  };
  // Without a delay a hit costs 7 times its value, 10 giving 70. With the delay still running it
  // costs less, 50 at 58 and 23 at 55. The cost stays between 10 and 1500: value 2 at 55 is raised
  // to 10, and 300 would be 2100. Each hit sets the delay back to 60.
  for (const Case& c : {Case{0, 10, 70}, Case{58, 10, 50}, Case{55, 10, 23}, Case{51, 10, 35}, Case{55, 2, 10},
                        Case{0, 300, 1500}}) {
    m.g.store(kFighter + kGuard, 10000);
    m.g.store(kFighter + kDelay, c.delay);
    EXPECT_EQ(m.call(symbols::sym_ChrDamageGuardMeter, {attacker, kFighter, c.value}), 0u);
    EXPECT_EQ(m.g.load(kFighter + kGuard), 10000 - c.cost) << "delay " << c.delay << " value " << c.value;
    EXPECT_EQ(m.g.load(kFighter + kDelay), 60u);
  }
  // The third break refills the meter to 4000, the maximum lowered by the breaks, instead of the
  // 10000 used above.
  m.g.store(kFighter + kBreaks, 2);
  m.g.store(kFighter + kGuard, 50);
  EXPECT_EQ(m.call(symbols::sym_ChrDamageGuardMeter, {attacker, kFighter, 10}), 1u);
  EXPECT_EQ(m.g.load(kFighter + kBreaks), 3u);
  EXPECT_EQ(m.g.load(kFighter + kGuard), 4000u);
  // 10 is the smallest cost a hit can have, so this meter breaks whatever the delay is.
  m.g.store(kFighter + kGuard, 10);
  EXPECT_EQ(m.call(symbols::sym_ChrDamageGuardMeter, {attacker, kFighter, 10}), 1u);
  EXPECT_EQ(m.g.load(kFighter + kBreaks), 3u) << "breaks stop at 3";
  // The refill waits out the delay, then grows by 12 up to the lowered maximum.
  m.g.store(kFighter + kDelay, 1);
  m.g.store(kFighter + kGuard, 3995);
  m.call(symbols::sym_ChrRefillGuardMeter, {kFighter});
  EXPECT_EQ(m.g.load(kFighter + kGuard), 3995u);
  m.call(symbols::sym_ChrRefillGuardMeter, {kFighter});
  EXPECT_EQ(m.g.load(kFighter + kGuard), 4000u);
}

TEST(ChrMeters, TheRevivalEndsWithAThirdOfTheLife) {
  Meters m;
  m.call(symbols::sym_stage_start, {});  // the task ring its notice goes out on
  m.g.store(kFighter + 628, 1000);
  m.g.store(kFighter + 11224, 5);
  m.call(symbols::sym_ChrSetRevival, {kFighter});
  EXPECT_EQ(m.g.load(kFighter + 564), 0x100000u);
  m.g.store(symbols::sym_GameBattle + 12, 2);
  // In game mode 2 the call reports 0 and keeps the revival mark, yet the value at +11224 is
  // cleared all the same.
  EXPECT_EQ(m.call(symbols::sym_ChrEndRevival, {kFighter}), 0u) << "game mode 2";
  EXPECT_EQ(m.g.load(kFighter + 11224), 0u);
  EXPECT_EQ(m.g.load(kFighter + 564), 0x100000u);
  m.g.store(symbols::sym_GameBattle + 12, 0);
  EXPECT_EQ(m.call(symbols::sym_ChrEndRevival, {kFighter}), 1u);
  EXPECT_EQ(m.g.load(kFighter + 564), 0u);
  // A third of 1000, rounded down to 333, is left at +644 as a negative amount.
  EXPECT_EQ(m.g.load(kFighter + 644), static_cast<u32>(-333));
}

}  // namespace
}  // namespace fighters_test
