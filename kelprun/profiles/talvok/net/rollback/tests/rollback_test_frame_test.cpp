#include <gtest/gtest.h>

#include <sstream>

#include "stand_in_game.h"
#include "talvok/rollback/rollback_test.h"

namespace talvok {
namespace {

using testing::StandInGame;

SlotInput changing(kelprun::u32 slot, kelprun::i64 tick) {
  SlotInput input;
  // A slot gets a new value at each tick (slot 1 has 31 at tick 10 and 34 at tick 11), so a second
  // pass fed from the wrong tick would not match.
  input.buttons = static_cast<kelprun::u32>(tick * 3 + slot);
  return input;
}

std::unique_ptr<NetplayState> test_state(std::ostream& log, kelprun::i64 tick, kelprun::u64 depth, kelprun::i64 every) {
  auto state = testing::quiet_state(log);
  state->test.on = true;
  state->test.next_tick = tick;
  state->test.depth = depth;
  state->test.every = every;
  return state;
}

TEST(RollbackTest, ARepeatingMachineReportsEveryFrameTheSame) {
  std::ostringstream log;
  auto state = test_state(log, 10, 8, 30);
  StandInGame game(*state, changing);
  while (game.tick() < 100) game.frame();
  const RollbackTestState& t = state->test;
  // The interval counts from the end of a run's depth: 10 + 8 + 30 = 48, then 48 + 8 + 30 = 86.
  // The next would be 124, past the loop's end.
  EXPECT_EQ(t.runs, 3u) << log.str();  // at ticks 10, 48 and 86
  // Nine frames for a depth of 8: both ends of the stretch are compared.
  EXPECT_EQ(t.frames_compared, 3u * 9u);
  EXPECT_EQ(t.frames_different, 0u);
  EXPECT_EQ(t.first_pass.size(), 9u);
  EXPECT_EQ(t.second_pass.size(), 9u);
  EXPECT_NE(log.str().find("[rollback] tick 10, 8 frames back: save 1.00 ms (memory 0.50), restore 2.00 ms (memory 1.00), "
                           "8 frames again "),
            std::string::npos)
      << log.str();
  EXPECT_NE(log.str().find("; 9 of 9 frames the same\n"), std::string::npos);
  EXPECT_FALSE(state->resimulating);
  std::ostringstream summary;
  print_rollback_test_summary(*state, summary);
  // rfind with position 0 matches only at the start of the text.
  EXPECT_EQ(summary.str().rfind("Rollback test: 3 rollbacks of 8 frames, 27 frames compared, 0 different (0 rollbacks with a "
                                "difference); save median 1.00 ms (max 1.00), restore median 2.00 ms (max 2.00)",
                                0),
            0u)
      << summary.str();
}

TEST(RollbackTest, AMachineThatDoesNotRepeatIsReportedWithItsFirstDifference) {
  std::ostringstream log;
  auto state = test_state(log, 5, 4, 0);
  StandInGame game(*state, changing);
  while (state->test.phase != 2) game.frame();
  // Phase 2 is the second pass. Depth 4 makes it five frames long, and noise comes in after the
  // first three.
  game.frame();
  game.frame();
  game.noise = 1;  // the second pass's last two frames hash differently
  while (game.tick() < 40) game.frame();
  const RollbackTestState& t = state->test;
  EXPECT_EQ(t.runs, 1u) << "every 0: once only";
  EXPECT_EQ(t.next_tick, std::numeric_limits<kelprun::i64>::max());
  EXPECT_EQ(t.frames_different, 2u) << log.str();
  EXPECT_EQ(t.runs_with_difference, 1u);
  EXPECT_NE(log.str().find("; 3 of 5 frames the same; first difference: frame 109/109: RAM\n"), std::string::npos)
      << log.str();
}

TEST(RollbackTest, RamRangesMergeWithinSixtyFourBytesAndOnlyTwentyFourArePrinted) {
  std::vector<kelprun::u8> first(4096, 0), again(4096, 0);
  again[100] = 1;
  again[163] = 2;  // 63 past: the same range
  again[300] = 3;
  again[364] = 4;  // 64 past: a range of its own
  std::ostringstream log;
  ram_diff(log, first, again, 7);
  // The first range covers 64 bytes, printed in address order as 16 groups of four: 14 of zeros
  // between the two that hold the changes. With the two single bytes that makes 66.
  std::string zeros;
  for (int group = 0; group < 14; ++group) zeros += " 00000000";
  EXPECT_EQ(log.str(),
            "[rollback]   frame 7: RAM 08000064-080000a3 differs (first pass 00, again 01)\n"
            "[rollback]     first: 00000000" + zeros + " 00000000\n"
            "[rollback]     again: 01000000" + zeros + " 00000002\n"
            "[rollback]   frame 7: RAM 0800012c-0800012c differs (first pass 00, again 03)\n"
            "[rollback]     first: 00\n"
            "[rollback]     again: 03\n"
            "[rollback]   frame 7: RAM 0800016c-0800016c differs (first pass 00, again 04)\n"
            "[rollback]     first: 00\n"
            "[rollback]     again: 04\n"
            "[rollback]   frame 7: 3 ranges, 66 bytes\n");

  std::vector<kelprun::u8> many(4096, 0);
  // One byte every 100 makes 30 separate ranges. Only 24 are printed, yet the closing line still
  // counts all 30.
  for (int i = 0; i < 30; ++i) many[static_cast<std::size_t>(i) * 100] = 9;
  std::ostringstream counted;
  ram_diff(counted, first, many, 1);
  const std::string text = counted.str();
  std::size_t lines = 0;
  for (std::size_t at = text.find("differs"); at != std::string::npos; at = text.find("differs", at + 1)) ++lines;
  EXPECT_EQ(lines, 24u);
  EXPECT_NE(text.find("[rollback]   frame 1: 30 ranges, 30 bytes\n"), std::string::npos);
}

TEST(RollbackTest, WithAWindowOpenAVideoMemoryDifferenceAloneCountsAsTheSame) {
  for (const bool window : {false, true}) {
    std::ostringstream log;
    auto state = test_state(log, 0, 1, 0);
    RollbackTestState& t = state->test;
    t.first_pass = {{1, 10, 20, 30, 5, 0}, {2, 11, 21, 31, 5, 1}};
    // The second records differ only in their third value, 21 against 99, the video memory hash.
    // With a window open that frame is not counted as different.
    t.second_pass = {{1, 10, 20, 30, 5, 0}, {2, 11, 99, 31, 5, 1}};
    rollback_test_report(*state, window);
    EXPECT_EQ(t.frames_different, window ? 0u : 1u);
  }
}

}  // namespace
}  // namespace talvok
