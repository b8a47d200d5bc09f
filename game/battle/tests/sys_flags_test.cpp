// The system flag bits one at a time, side flag bit 0x80 and the two plain battle counters of
// the saved records.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Checks single-bit and single-word updates by comparing the neighbours as well as the target. The
// system flags are a block of 176 bytes, which makes 1408 flags, and the tests read the block back
// whole to see that one call moves one bit. The side flag and the counters are handled alike:
// surrounding bits or sibling counters are given known values and must come through unchanged.
constexpr u32 kFlagBytes = 176, kPastBytes = 32;  // the block, and what follows it
constexpr u32 kCountA = 0xD48, kCountC = 0x1A14, kCountB = 0x1A18;  // in the options record

// Copies the block as raw bytes. A larger count also takes in the bytes that follow the block.
std::vector<kelprun::u8> flag_bytes(BattleGuest& g, u32 count = kFlagBytes) {
  std::vector<kelprun::u8> out(count);
  g.guest().runtime().memory.copy_out(symbols::sym_GameSysFlags, out);
  return out;
}

// Flag n is bit n % 8 of byte n / 8, so flag 700 is bit 4 of byte 87. Setting starts from a block
// of zeros and clearing from a block of ones, so any other bit touched would differ from the fill.
TEST(SysFlags, EachFlagIsOneBitOfItsByteLowBitFirst) {
  for (const u32 n : {0u, 1u, 7u, 8u, 9u, 700u, 1400u, 1407u}) {
    for (const bool clear_from_full : {false, true}) {
      BattleGuest g;
      const kelprun::u8 fill = clear_from_full ? 0xFF : 0x00;
      for (u32 i = 0; i < kFlagBytes; ++i) g.guest().runtime().memory.store8(symbols::sym_GameSysFlags + i, fill);
      g.call(clear_from_full ? symbols::sym_BtlClearSysFlag : symbols::sym_BtlSetSysFlag, {n});
      const std::vector<kelprun::u8> bytes = flag_bytes(g);
      for (u32 i = 0; i < kFlagBytes; ++i) {
        // One expression serves both directions: the XOR turns the bit on in a 0x00 fill and off
        // in a 0xFF fill.
        const kelprun::u8 bit = i == n / 8 ? static_cast<kelprun::u8>(1u << (n % 8)) : 0;
        ASSERT_EQ(bytes[i], static_cast<kelprun::u8>(fill ^ bit)) << "flag " << n << ", byte " << i;
      }
      EXPECT_EQ(g.call(symbols::sym_BtlTestSysFlag, {n}), clear_from_full ? 0u : 1u) << n;
      // The flag just below must still answer with the fill's value. Flag 0 has none below it, and
      // n - 1 would wrap round.
      if (n > 0) EXPECT_EQ(g.call(symbols::sym_BtlTestSysFlag, {n - 1}), clear_from_full ? 1u : 0u) << n;
    }
  }
}

// Flag 1408 would be the first bit of byte 176, just past the block, and 1663 the last bit of byte
// 207, the last one copied here. The two largest numbers cover indexes far beyond that.
TEST(SysFlags, FlagsFrom1408OnAreNoneAndTouchNothing) {
  for (const u32 n : {1408u, 1415u, 1416u, 1663u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
    BattleGuest g;
    auto& memory = g.guest().runtime().memory;
    for (u32 i = kFlagBytes; i < kFlagBytes + kPastBytes; ++i) memory.store8(symbols::sym_GameSysFlags + i, 0x5A);
    const std::vector<kelprun::u8> before = flag_bytes(g, kFlagBytes + kPastBytes);
    g.call(symbols::sym_BtlSetSysFlag, {n});
    g.call(symbols::sym_BtlClearSysFlag, {n});
    EXPECT_EQ(flag_bytes(g, kFlagBytes + kPastBytes), before) << n;
    g.call(symbols::sym_BtlSetSysFlag, {n});
    // Asked straight after a set, so the 0 must come from the range rule and not from an earlier
    // clear.
    EXPECT_EQ(g.call(symbols::sym_BtlTestSysFlag, {n}), 0u) << n;
  }
}

TEST(SysFlags, SideFlagBit7IsSetAndClearedAlone) {
  for (const u32 sides : {0u, 0x7Fu, 0x80u, 0x200u | 0x20u | 0x5u, 0xFFFFFFFFu}) {
    BattleGuest g;
    g.store(g.battle(4), sides);
    g.call(symbols::sym_BattleSideFlagsSetBit7, {});
    EXPECT_EQ(g.load(g.battle(4)), sides | 0x80u) << std::hex << sides;
    g.call(symbols::sym_BattleSideFlagsClearBit7, {});
    EXPECT_EQ(g.load(g.battle(4)), sides & ~0x80u) << std::hex << sides;
    // A second clear must change nothing, which a toggle would fail.
    g.call(symbols::sym_BattleSideFlagsClearBit7, {});
    EXPECT_EQ(g.load(g.battle(4)), sides & ~0x80u) << std::hex << sides;
  }
}

// Two calls from each start show both the count and its limits: 41 gives 43, 9998 stops at 9999
// and 12000 is brought down to 9999.
TEST(SysFlags, EachPlainCounterCountsItsOwnWordWithin0To9999) {
  struct Case {
    const char* name;
    u32 entry, offset;
  };
  const Case cases[] = {{"count a", symbols::sym_BtlCountA, kCountA},
                        {"count b", symbols::sym_BtlCountB, kCountB},
                        {"count c", symbols::sym_BtlCountC, kCountC}};
  for (const Case& c : cases) {
    // A record read back out of range comes into 0..9999 (negative words as 0).
    for (const u32 start : {0u, 41u, 9998u, 9999u, 12000u, 0xFFFFFFFBu}) {
      BattleGuest g;
      const u32 options = symbols::sym_GameOptions;
      for (const Case& other : cases) g.store(options + other.offset, 500);
      g.store(options + c.offset, start);
      g.call(c.entry, {});
      g.call(c.entry, {});
      // The last start is -5 as a signed word: the first call brings it to 0 and the second counts
      // to 1. Testing the sign first also keeps the unsigned start + 2 from being used on negative
      // words.
      const u32 expected = static_cast<int32_t>(start) < 0 ? 1u : std::min(start + 2, 9999u);
      EXPECT_EQ(g.load(options + c.offset), expected) << c.name << " from " << start;
      for (const Case& other : cases) {
        if (other.offset != c.offset) EXPECT_EQ(g.load(options + other.offset), 500u) << c.name << " moved " << other.name;
      }
    }
  }
}

}  // namespace
}  // namespace battle_test
