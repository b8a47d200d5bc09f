/*
 * Checks the parsers that turn switch text into frame schedules, pokes, memory dumps and clamped
 * numbers, and the naming of dumped frames. Tables of text and expected result show how each
 * parser treats bad input: a schedule is refused whole, a list keeps its good entries, a number
 * falls back to its default. Values too large for their type saturate instead of wrapping.
 */
#include "talvok/gpu/gpu_switches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "diagnostics/frame_captures.h"

namespace talvok {
namespace {

TEST(GpuSwitches, FrameSchedules) {
  struct Case {
    const char* text;
    bool parsed;
    std::vector<kelprun::u64> frames;  // the frames of 0..260 that are on it
  } cases[] = {
      {"100", true, {100}},
      {"100:200:50", true, {100, 150, 200}},
      {"3:9:3", true, {3, 6, 9}},
      {"1:12", true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {"250:255:1", true, {250, 251, 252, 253, 254, 255}},
      {"", false, {}},
      {"1:", false, {}},
      {"x", false, {}},
      {"1:2:3:4", false, {}},
      {"-1", false, {}},
  };
  for (const Case& c : cases) {
    const auto schedule = parse_frame_schedule(c.text);
    ASSERT_EQ(schedule.has_value(), c.parsed) << c.text;
    if (!schedule) continue;
    std::vector<kelprun::u64> on;
    // 260 lies above the last frame in the table, so a schedule that ran on past its end would
    // show.
    for (kelprun::u64 f = 0; f <= 260; ++f) {
      if (schedule->contains(f)) on.push_back(f);
    }
    EXPECT_EQ(on, c.frames) << c.text;
  }
  const auto every = parse_frame_schedule("100:200:0");
  ASSERT_TRUE(every);
  EXPECT_EQ(every->step, 1u) << "a step below 2 is every frame";
  const auto huge = parse_frame_schedule("99999999999999999999999:1");
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->first, std::numeric_limits<kelprun::u64>::max()) << "overflow saturates";
}

TEST(GpuSwitches, DumpNames) {
  EXPECT_EQ(frame_dump_name(7), "frame_000007.png");
  EXPECT_EQ(frame_dump_name(42), "frame_000042.png");
  // Six digits are a minimum width, so a longer number is not cut.
  EXPECT_EQ(frame_dump_name(1234567), "frame_1234567.png");
}

TEST(GpuSwitches, PokesStopAtTheFirstBrokenEntry) {
  // Offsets are hex: 2000 is 8192, so that entry is dropped and parsing goes on to 0:4=2. The
  // malformed entry ends it, so 0:8=3 is not read.
  EXPECT_EQ(parse_fighter_pokes("0:10=ff,1:0x1ffc=DEADBEEF,1:2000=1,0:4=2,broken,0:8=3"),
            (std::vector<FighterPoke>{{0, 0x10, 0xFF}, {1, 0x1FFC, 0xDEADBEEF}, {0, 4, 2}}))
      << "offsets of 8192 and above are dropped";
  EXPECT_TRUE(parse_fighter_pokes("0=1:2").empty()) << "the equals sign before the colon";
  EXPECT_EQ(parse_fighter_pokes("1:4=fffffffffffffffff"), (std::vector<FighterPoke>{{1, 4, 0xFFFFFFFF}}));
}

TEST(GpuSwitches, MemoryDumpEntries) {
  // An entry with no equals sign is skipped here and does not end the list. The first equals sign
  // splits, so a path may hold more of them, and a frame that is not a number becomes 0.
  EXPECT_EQ(parse_memory_dumps("120=/tmp/a.bin,nothing,240=/tmp/b=c.bin,x=/tmp/c,99999999999999999999999=d"),
            (std::vector<MemoryDumpEntry>{{120, "/tmp/a.bin"},
                                          {240, "/tmp/b=c.bin"},
                                          {0, "/tmp/c"},
                                          {std::numeric_limits<kelprun::u64>::max(), "d"}}));
}

// Overflow goes to the end of the range on its side, so 1e999 gives 10. The default is returned
// unclamped: -1 lies outside 0 to 5.
TEST(GpuSwitches, NumbersClampAndBadTextKeepsTheDefault) {
  EXPECT_EQ(switch_float("0.5", 0, 10, 0.05f), 0.5f);
  EXPECT_EQ(switch_float("20", 0, 10, 0.05f), 10.0f);
  EXPECT_EQ(switch_float("-3", 0, 10, 0.05f), 0.0f);
  EXPECT_EQ(switch_float("nan", 0, 10, 0.05f), 0.05f);
  EXPECT_EQ(switch_float("1e999", 0, 10, 0.05f), 10.0f);
  EXPECT_EQ(switch_float("1.5x", 0, 10, 0.05f), 0.05f);
  EXPECT_EQ(switch_float("", 0, 10, 0.05f), 0.05f);
  EXPECT_EQ(switch_integer("400", 1, 300, 3), 300);
  EXPECT_EQ(switch_integer("99999999999999999999", 1, 300, 3), 300);
  EXPECT_EQ(switch_integer("-99999999999999999999", 0, 5, -1), 0);
  EXPECT_EQ(switch_integer("2", 0, 5, -1), 2);
  EXPECT_EQ(switch_integer("two", 0, 5, -1), -1);
  EXPECT_EQ(switch_integer("-", 0, 5, -1), -1);
}

}  // namespace
}  // namespace talvok
