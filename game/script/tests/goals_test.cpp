// Groups 66 and 67 recompiled on the two test fighters: every row ends where its length says;
// side states, the side's score value by game mode; goal conditions added and filled (values
// 0-23, factors 0-3, outside unchanged), the success limit, the word store, the edge points,
// the strength handicap and the goal screens' roster; and the faults stop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fighter_guest.h"
#include "game_script_fighter_cmds_program.h"

namespace {

using fighter_guest::as_float;
using fighter_guest::entries;
using fighter_guest::globals_of;
using fighter_guest::guest;
using fighter_guest::num;
using kelprun::u32;
namespace symbols = recompiled_game_script_fighter_cmds::symbols;

const char* const kGoalRows[] = {
    "sides_reset", "side_state #0, #1", "sides_sync", "side_take_score #1", "side_score #0",
    "goal_clear_all", "goal_evaluate", "goal_reset", "goal_condition #0, #1", "goal_success_limit #2",
    "goal_set_kind #0, #1", "store_through #0, #1", "goal_set_value #0, #1, #2", "goal_set_factor #0, #1, #2.0",
    "entry_counter_add #2, #0, #10", "goal_markers", "goal_char_list 1", "goal_char_notice #0", "goal_first_count",
};

TEST(GoalForms, EveryRowEndsWhereItsLengthSays) { fighter_guest::check_row_lengths({66, 67}, kGoalRows); }

constexpr u32 kSide0 = 132, kSide1 = 196, kScores = 276;

// Side 1 in state 2 takes entry 1's character and costume; the reset puts both in state 0.
TEST(SideCases, StatesEnteredAndReset) {
  const std::vector<u32> g = globals_of(
      entries() + "  mov [r11+448], #23\n  mov [r11+452], #2\n"
      "  side_state #1, #2\n  mov [h44+0], [b56+196]\n  mov [h44+4], [b56+200]\n  mov [h44+8], [b56+204]\n"
      "  sides_reset\n  mov [h44+12], [b56+196]\n  mov [h44+16], [b56+200]\n"
      "  side_state #0, #4\n  mov [h44+20], [b56+144]\n"
      "  sides_sync\n  mov [h44+24], [b56+144]\n");
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 7), (std::vector<u32>{2, 23, 2, 0, 0xFFFFFFFFu, 299, 298}));
}

// The score value: the battle counter in mode 5, the side's time in mode 4, nothing in mode 1.
TEST(SideCases, TakeScoreByGameMode) {
  struct Case {
    int mode;
    u32 side0, side1;
  };
  for (const Case& c : {Case{5, 17, 17}, Case{4, 300, 450}, Case{1, 1, 2}}) {
    SCOPED_TRACE(c.mode);
    const std::vector<u32> g = globals_of(
        "  mov [b56+12], #" + num(c.mode) + "\n  mov [b56+92], #17\n  mov [b56+" + num(kScores + 8) + "], #300\n" +
        "  mov [b56+" + num(kScores + 24 + 8) + "], #450\n  mov [b56+" + num(kSide0 + 20) + "], #1\n  mov [b56+" +
        num(kSide1 + 20) + "], #2\n  side_take_score #0\n  side_take_score #1\n"
        "  side_score #0\n  mov [h44+0], r19\n  side_score #1\n  mov [h44+4], r21\n");
    EXPECT_EQ((std::vector<u32>{g[0], g[1]}), (std::vector<u32>{c.side0, c.side1}));
  }
}

constexpr u32 kLists = 372 + 64, kCondition = 136;

// Conditions by list: the record's place, its required count and flags, values 0-23 and
// factors 0-3 written and the indexes outside left alone; a null record is ignored.
TEST(GoalCases, ConditionsAreAddedAndFilled) {
  std::string body =
      "  goal_clear_all\n  goal_condition #0, #3\n  mov r10, r19\n  isub [h44+0], r19, r4\n"
      "  goal_condition #0, #4\n  isub [h44+4], r19, r4\n"
      "  goal_condition #4, #1\n  isub [h44+8], r21, r4\n"
      "  goal_condition #5, #1\n  mov [h44+12], r19\n"
      "  goal_set_kind r10, #5\n  mov [h44+16], [r10+16]\n"
      "  mov [r10+24], #-7\n  mov [r10+116], #-7\n  mov [r10+120], #-7\n  mov [r10+136], #-7\n"
      "  goal_set_value r10, #0, #11\n  goal_set_value r10, #23, #12\n"
      "  goal_set_value r10, #24, #13\n  goal_set_value r10, #-1, #14\n"
      "  mov [h44+20], [r10+24]\n  mov [h44+24], [r10+116]\n  mov [h44+28], [r10+120]\n  mov [h44+32], [r10+20]\n"
      "  mov [r10+132], #-7\n  goal_set_factor r10, #0, #1.5\n  goal_set_factor r10, #3, #2.5\n"
      "  goal_set_factor r10, #4, #3.5\n  goal_set_factor r10, #-1, #4.5\n"
      "  mov [h44+36], [r10+120]\n  mov [h44+40], [r10+132]\n  mov [h44+44], [r10+136]\n  mov [h44+48], [r10+116]\n"
      "  goal_set_value #0, #0, #1\n  goal_set_factor #0, #0, #1.0\n  goal_set_kind #0, #1\n"
      "  store_through r10, #0x41\n  mov [h44+52], [r10+0]\n  store_through #0, #5\n"
      "  goal_success_limit #3\n  mov [h44+56], [b56+400]\n"
      "  mov [r10+12], #9\n  goal_first_count\n  mov [h44+60], r19\n";
  const std::vector<u32> g = globals_of(body);
  EXPECT_EQ(g[0], kLists);
  EXPECT_EQ(g[1], kLists + kCondition);
  EXPECT_EQ(g[2], kLists + 4 * 4 * kCondition);
  EXPECT_EQ(g[3], 0u) << "list 5 does not exist";
  EXPECT_EQ(g[4], 5u);
  EXPECT_EQ((std::vector<u32>{g[5], g[6], g[7]}), (std::vector<u32>{11, 12, 0xFFFFFFF9u})) << "values 0 and 23";
  EXPECT_EQ(g[8], 0u) << "index -1";
  EXPECT_EQ(as_float(g[9]), 1.5f);
  EXPECT_EQ(as_float(g[10]), 2.5f);
  EXPECT_EQ(g[11], 0xFFFFFFF9u) << "the next record";
  EXPECT_EQ(g[12], 12u);
  EXPECT_EQ(g[13], 0x41u);
  EXPECT_EQ(g[14], 3u);
  EXPECT_EQ(g[15], 9u);
}

// The clear keeps marking disabled (0x2) and the reset does not; neither keeps a record.
TEST(GoalCases, ClearAgainstReset) {
  const std::vector<u32> g = globals_of(
      "  goal_clear_all\n  goal_condition #1, #3\n  mov [b56+372], #0x23\n  goal_reset\n"
      "  mov [h44+0], [b56+372]\n  mov [h44+4], [b56+" + num(kLists + 4 * kCondition + 8) + "]\n"
      "  goal_clear_all\n  mov [h44+8], [b56+372]\n  mov [h44+12], [b56+392]\n  goal_evaluate\n  mov [h44+16], r21\n");
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 5), (std::vector<u32>{0x2, 0, 0, 0xFFFFFFFFu, 0}));
}

// The two points near the arena's edge land in the system work's two vectors (+0x670, +0x680)
// 1.5 apart on the side away from the fighters; the words beyond the vectors stay.
TEST(GoalCases, EdgePointsIntoTheFixedVectors) {
  for (const float x1 : {2.0f, -2.0f}) {
    SCOPED_TRACE(x1);
    const std::vector<u32> g = globals_of(
        "  mov [b48+0x674], #7\n  mov [b48+0x67C], #0x77\n  mov [b48+0x688], #7\n  mov [r3+1280], #" +
        std::to_string(x1) + "\n  goal_markers\n  mov [h44+0], [b48+0x670]\n  mov [h44+4], [b48+0x674]\n"
        "  mov [h44+8], [b48+0x680]\n  mov [h44+12], [b48+0x688]\n  mov [h44+16], [b48+0x67C]\n");
    const float gap = x1 > 0.0f ? -1.5f : 1.5f;
    EXPECT_EQ(as_float(g[0]), as_float(g[2]) + gap);
    EXPECT_EQ((std::vector<u32>{g[1], g[3], g[4]}), (std::vector<u32>{0, 0, 0x77}));
  }
}

// Sub 9 is the strength handicap: kind 2 sets player 0's strength, kind 3 adds and caps at 255.
TEST(GoalCases, StrengthHandicapOnAPlayer) {
  const std::vector<u32> g = globals_of(
      entries() + "  entry_counter_add #2, #0, #40\n  mov [h44+0], [r11+344]\n"
      "  entry_counter_add #3, #0, #250\n  mov [h44+4], [r11+344]\n"
      "  entry_counter_add #3, #1, #-30\n  mov [h44+8], [r11+784]\n");
  EXPECT_EQ(std::vector<u32>(g.begin(), g.begin() + 3), (std::vector<u32>{40, 255, 0xFFFFFFE2u}));
}

// With the inline flag the roster starts with player 1's character (fighter 1's, 2); the
// notice of entry 0 publishes it, not player 0's character.
TEST(GoalCases, TheGoalScreensRoster) {
  const std::vector<u32> g = globals_of(
      "  goal_char_list 1\n  mov r10, #" + num(symbols::sym_RandomRoster) + "\n  mov [h44+0], [r10+0]\n"
      "  goal_char_notice #0\n  mov [h44+4], [b48+0x170]\n  mov [h44+8], [b48+0x174]\n"
      "  goal_char_list 0\n  mov [h44+12], [r10+0]\n"
      "  mov [r10+44], #33\n  goal_char_notice #11\n  mov [h44+16], [b48+0x170]\n");
  EXPECT_EQ((std::vector<u32>{g[0], g[1], g[2]}), (std::vector<u32>{2, 2, 0}));
  EXPECT_EQ(g[3], 0u) << "without the flag entry 0 is drawn (nothing is drawable here)";
  EXPECT_EQ(g[4], 33u);
}

TEST(GoalFaults, SidesRosterEntriesAndWordStoresStop) {
  fighter_guest::check_faults({{"side_take_score #2", "side outside 0-1"}, {"side_score #-1", "side outside 0-1"}}, 66);
  fighter_guest::check_faults(
      {{"goal_char_notice #12", "roster entry outside 0-11"},
       {"goal_char_notice #-1", "roster entry outside 0-11"},
       {"store_through #0x08800002, #1", "unaligned"},
       {"store_through #4, #1", "user memory"},
       {"goal_set_value #8, #0, #1", "user memory"}},
      67);
}

}  // namespace
