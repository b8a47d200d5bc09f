// The computer players' level recompiled: per mode and sub-mode, index, difficulty setting,
// rule and progress words, against the level tables; save and option words outside the
// tables are held to their rows and columns.
#include <gtest/gtest.h>

#include <algorithm>

#include "data_guest.h"
#include "shared/battle_state.h"

namespace data_test {
namespace {

// The records as the test program links them.
constexpr u32 kSubMode = symbols::sym_GameBattle + 16;
constexpr u32 kSideFlags = symbols::sym_GameBattle + 4;
constexpr u32 kRuleId = symbols::sym_GameBattle + 100;
// The column and row are words 5 and 6 of an array at 0x30DC in the save, so they lie at 0x30F0
// and 0x30F4.
constexpr u32 kRuleColumn = symbols::sym_GameSave + 0x30DC + 4 * 5;
constexpr u32 kRuleRow = symbols::sym_GameSave + 0x30DC + 4 * 6;
constexpr u32 kDifficulty = symbols::sym_GameOptions + 0x1A38;

// Pulls a value outside a table to the nearest end: with `last` 4, -1 becomes 0 and 8 becomes 4.
int held(int value, int last) { return std::clamp(value, 0, last); }

class AiLevelTest : public ::testing::Test {
 protected:
  int level(int mode, int index) {
    return static_cast<int>(guest.call(symbols::sym_GdAiLevel, {static_cast<u32>(mode), static_cast<u32>(index)}));
  }
  DataGuest guest;
};

TEST_F(AiLevelTest, LadderAndSurvivalLevelsFollowTheIndex) {
  const struct {
    int mode, sub_mode, index, expected;
  } cases[] = {
      {4, 1, 2, 130},  {4, 6, 2, 210},  {4, 7, 5, 255}, {11, 1, 0, 50}, {11, 7, 1, 180},
      {4, 1, 6, 255},  {4, 1, -3, 0},   {5, 3, 9, 230}, {5, 4, 0, 230}, {5, 1, 0, 1},
      {5, 2, 300, 255}, {5, 5, 4, 0},   {1, 0, 7, 255}, {0, 1, 1, 0},   {2, 1, 1, 0},
      {7, 1, 1, 0},    {9, 1, 1, 0},    {12, 1, 1, 0},  {-1, 1, 1, 0},  {99, 1, 1, 0},
  };
  for (const auto& c : cases) {
    // The sub-mode is not an argument of the call but a word in guest memory, so it has to be
    // written before the level is asked for.
    guest.set_word(kSubMode, static_cast<u32>(c.sub_mode));
    EXPECT_EQ(level(c.mode, c.index), c.expected) << "mode " << c.mode << " sub-mode " << c.sub_mode << " index " << c.index;
  }
}

TEST_F(AiLevelTest, FreeBattlesTakeTheDifficultySettingHeldToTheTable) {
  const int table[5] = {0, 60, 120, 180, 255};
  for (int difficulty = -1; difficulty <= 8; ++difficulty) {
    guest.set_word(kDifficulty, static_cast<u32>(difficulty));
    const int expected = table[held(difficulty, 4)];
    for (const int mode : {6, 8, 10}) {
      guest.set_word(kSideFlags, 0);
      EXPECT_EQ(level(mode, 0), expected) << "mode " << mode << " difficulty " << difficulty;
      // The bit lifts modes 6 and 10 to 255 at any difficulty, while mode 8 keeps the table's
      // value. It stays set after this pass, hence the clearing at the top of the loop.
      guest.set_word(kSideFlags, 0x10);
      EXPECT_EQ(level(mode, 0), mode == 8 ? expected : 255) << "mode " << mode << " with the strongest bit";
    }
  }
  guest.set_word(kDifficulty, 2);
  guest.set_word(kSideFlags, 0);
  EXPECT_EQ(level(6, 0), 120);
}

TEST_F(AiLevelTest, RuleBattlesReadTheRuleTableByTheProgressWords) {
  const int table[3][5] = {{80, 90, 100, 110, 200}, {150, 160, 170, 180, 250}, {200, 205, 205, 205, 255}};
  const u32 bad_words[] = {0xFFFFFFFFu, 3, 5, 0x80000000u, 1000};
  // Rules 49 and 50 stand on either side of the limit: from 50 on the level is 255 whatever the
  // row and column.
  for (const int rule : {0, 49, 50, 55}) {
    guest.set_word(kRuleId, static_cast<u32>(rule));
    for (int row = -1; row <= 3; ++row) {
      for (int column = -1; column <= 5; ++column) {
        guest.set_word(kRuleRow, static_cast<u32>(row));
        guest.set_word(kRuleColumn, static_cast<u32>(column));
        // Row 3 with column 5 is held to row 2, column 4, which gives 255; row and column -1 give
        // 80.
        const int expected = rule >= 50 ? 255 : table[held(row, 2)][held(column, 4)];
        EXPECT_EQ(level(3, 0), expected) << "rule " << rule << " row " << row << " column " << column;
      }
    }
  }
  // The loop above ends on rule 55, whose fixed 255 would pass the range check below without the
  // table being read.
  guest.set_word(kRuleId, 0);
  for (const u32 word : bad_words) {
    guest.set_word(kRuleRow, word);
    guest.set_word(kRuleColumn, word);
    const int level3 = level(3, 0);
    // 80 and 255 are the table's smallest and largest entries, so a level outside them cannot have
    // come from it.
    EXPECT_GE(level3, 80) << std::hex << word;
    EXPECT_LE(level3, 255) << std::hex << word;
  }
}

}  // namespace
}  // namespace data_test
