// The battle state block's clear, the system flag bits, the play counters and the START pad.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kBattleBytes = 4908;
constexpr u32 kPlayTotal = 0xCC, kCharacterPlays = 0xD0, kSubModePlays = 0x220;

TEST(BattleState, ClearLeavesOnlyTheStartMarkTheFreshFlagAndSideBit7) {
  for (const bool option_set : {false, true}) {
    BattleGuest g;
    // Filling the block with a nonzero pattern first makes any word the clear misses show up as
    // 0xA5A5A5A5.
    for (u32 w = 0; w < kBattleBytes; w += 4) g.store(g.battle(w), 0xA5A5A5A5u);
    g.store(symbols::sym_GameState + 12, option_set ? 0x4 : 0);
    g.call(symbols::sym_BtlClearState, {});
    for (u32 w = 0; w < kBattleBytes; w += 4) {
      u32 want = 0;
      if (w == 3156) want = 1;
      // The fresh flag depends on bit 0x4 of the game state's word +12: with the option set, this
      // word is cleared like the others.
      if (w == 32) want = option_set ? 0 : 0x10000000u;
      if (w == 4) want = 0x80;
      // ASSERT stops at the first wrong word, so a clear that fails does not report all 1227
      // words.
      ASSERT_EQ(g.load(g.battle(w)), want) << "word +" << w << (option_set ? " with" : " without") << " the option";
    }
  }
}

TEST(BattleState, SystemFlagBitsReadAndWriteAsIntegers) {
  BattleGuest g;
  g.call(symbols::sym_BtlSetSysBits, {1400, 8, 0xA5});
  EXPECT_EQ(g.call(symbols::sym_BtlGetSysBits, {1400, 8}), 0xA5u) << "bits 1400-1407 hold the value";
  // The four bits from 1404 are the upper half of 0xA5, which is 0xA. The four from 1408 on lie
  // past the end and read as 0.
  EXPECT_EQ(g.call(symbols::sym_BtlGetSysBits, {1404, 8}), 0xAu) << "bits at and past 1408 read 0";
  g.call(symbols::sym_BtlSetSysBits, {1406, 4, 0xF});
  EXPECT_EQ(g.call(symbols::sym_BtlTestSysFlag, {1408}), 0u);
  // Bit 1400 is bit 24 of the word at +172 (43 x 32 = 1376). Setting bits 1406 and 1407 turns the
  // top byte 0xA5 into 0xE5, and the two bits past the end are dropped.
  EXPECT_EQ(g.load(symbols::sym_GameSysFlags + 172), 0xE5000000u) << "only bits 1406 and 1407 changed";
  g.call(symbols::sym_BtlSetSysBits, {3, 3, 0b101});
  EXPECT_EQ(g.load(symbols::sym_GameSysFlags) & 0xFF, 0b101000u);
}

struct PlaysCase {
  const char* name;
  int32_t run_battle, sub_mode;
  bool four_players;
  int32_t a, b;
  u32 total, sub, count_a, count_b;
};

TEST(BattleState, CountPlaysCountsTheSixthBattleOfARun) {
  const PlaysCase cases[] = {
      {"a battle other than the sixth", 5, 1, false, 3, 4, 0, 0, 0, 0},
      {"both characters", 6, 1, false, 3, 4, 1, 1, 1, 1},
      {"no character a", 6, 2, false, 0, 4, 1, 1, 0, 1},
      {"a four-player battle ignores b", 6, 1, true, 3, 4, 1, 1, 1, 0},
      {"ids from 84 on are not counted", 6, 1, false, 84, 90, 1, 1, 0, 0},
  };
  for (const PlaysCase& c : cases) {
    BattleGuest g;
    const u32 options = symbols::sym_GameOptions;
    g.store(g.battle(92), c.run_battle);
    g.store(g.battle(16), c.sub_mode);
    // The top bit of the battle's first word marks a four-player battle.
    g.store(g.battle(0), c.four_players ? 0x80000000u : 0);
    g.call(symbols::sym_BtlCountPlays, {static_cast<u32>(c.a), static_cast<u32>(c.b)});
    EXPECT_EQ(g.load(options + kPlayTotal), c.total) << c.name;
    EXPECT_EQ(g.load(options + kSubModePlays + 4 * c.sub_mode), c.sub) << c.name;
    // The character counters end where the sub-mode counters begin: 0xD0 + 4 x 84 = 0x220. A count
    // for id 84 would land here, so this also checks the limit on ids.
    EXPECT_EQ(g.load(options + kSubModePlays), 0u) << c.name << ": sub-mode 0 is untouched";
    if (c.a > 0 && c.a < 84) EXPECT_EQ(g.load(options + kCharacterPlays + 4 * c.a), c.count_a) << c.name;
    // Character 4's counter is read in every case, so with b = 90 it must stay 0.
    EXPECT_EQ(g.load(options + kCharacterPlays + 4 * 4), c.count_b) << c.name;
  }
}

TEST(BattleState, CountersStopAt9999) {
  BattleGuest g;
  const u32 options = symbols::sym_GameOptions;
  g.store(g.battle(92), 6);
  g.store(options + kPlayTotal, 9999);
  // Offset 12 is character 3's counter. The first call takes it from 9998 to 9999 and the second
  // must leave it there, while the total starts at the limit.
  g.store(options + kCharacterPlays + 12, 9998);
  g.call(symbols::sym_BtlCountPlays, {3, 0});
  g.call(symbols::sym_BtlCountPlays, {3, 0});
  EXPECT_EQ(g.load(options + kPlayTotal), 9999u);
  EXPECT_EQ(g.load(options + kCharacterPlays + 12), 9999u);
  g.store(options + 0xD48, 9999);
  g.call(symbols::sym_BtlCountA, {});
  EXPECT_EQ(g.load(options + 0xD48), 9999u);
}

TEST(BattleState, FirstStartPadIsTheLowestPadThatPressedStart) {
  BattleGuest g;
  const auto pressed = [&](u32 pad) { return symbols::sym_GamePads + 104 * pad + 0x14; };
  // With no START pressed the result is 0, the same number as pad 0.
  EXPECT_EQ(g.call(symbols::sym_BtlFirstStartPad, {}), 0u);
  g.store(pressed(3), 0x8);
  // Pad 1 is lower than pad 3 but pressed another button, so it must be passed over.
  g.store(pressed(1), 0x4000);
  EXPECT_EQ(g.call(symbols::sym_BtlFirstStartPad, {}), 3u);
  // START is tested as a bit, so another button pressed with it does not hide it.
  g.store(pressed(2), 0x8 | 0x10);
  EXPECT_EQ(g.call(symbols::sym_BtlFirstStartPad, {}), 2u);
}

}  // namespace
}  // namespace battle_test
