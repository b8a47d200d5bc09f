// The input history: rows by change, the 99 cap, 14 rows, and how directions are read.
#include <gtest/gtest.h>

#include "talvok/overlay/overlay_panels.h"

namespace talvok {
namespace {

// Feeds hand-made frames to the input history and checks the rows it keeps, newest at the front. A
// changed button set or direction starts a row, while a repeated one raises the front row's frame
// count. The last two tests check the conversions from fighter bits to button bits and from
// buttons and stick to a direction digit.
TEST(InputHistory, HoldingOneInputForOneHundredFiftyFramesGivesOneRowOf99) {
  InputHistory history;
  for (int frame = 1; frame <= 150; ++frame) push_input(history, 0x4000, 6, frame);
  ASSERT_EQ(history.entries.size(), 1u);
  EXPECT_EQ(history.entries.front(), (InputHistoryEntry{0x4000, 6, 99}));
  push_input(history, 0x4000, 6, 150);
  EXPECT_EQ(history.entries.front().frames, 99) << "once per frame number";
}

TEST(InputHistory, ReleaseThenPressMakesANewRowAndTheFifteenthDropsTheOldest) {
  InputHistory history;
  push_input(history, 0x2000, 5, 1);
  push_input(history, 0, 5, 2);
  push_input(history, 0x2000, 5, 3);
  ASSERT_EQ(history.entries.size(), 3u);
  EXPECT_EQ(history.entries[0], (InputHistoryEntry{0x2000, 5, 1}));
  EXPECT_EQ(history.entries[1], (InputHistoryEntry{0, 5, 1}));
  push_input(history, 0x00F0, 5, 4);  // directions are no kept buttons: the same as neutral
  EXPECT_EQ(history.entries[0], (InputHistoryEntry{0, 5, 1}));
  InputHistory full;
  // Neighbouring directions differ, so each push makes a row: 15 pushes give 1 to 9, then 1 to 6,
  // and 14 rows remain.
  for (int i = 0; i < 15; ++i) push_input(full, 0, 1 + i % 9, i);
  ASSERT_EQ(full.entries.size(), 14u);
  EXPECT_EQ(full.entries.back().direction, 2) << "the first entry (direction 1) was dropped";
  clear_input_history(full);
  EXPECT_TRUE(full.entries.empty());
  EXPECT_EQ(full.last_frame, -1);
}

TEST(InputHistory, FighterBitsBecomePspButtons) {
  // Bits convert one by one and are joined: 0x3000081 gives 0x10, 0x4000, 0x100 and 0x200,
  // together 0x4310. A bit without a counterpart, such as 0x100, gives 0.
  const std::pair<kelprun::u32, kelprun::u32> cases[] = {
      {0x1, 0x0010},  {0x2, 0x0040},  {0x4, 0x0080},        {0x8, 0x0020},        {0x10, 0x8000},
      {0x20, 0x1000}, {0x40, 0x2000}, {0x80, 0x4000},       {0x1000000, 0x0100},  {0x2000000, 0x0200},
      {0x100, 0},     {0xFF, 0xF0F0}, {0x3000081, 0x4310}};
  for (const auto& [fighter, psp] : cases) EXPECT_EQ(fighter_bits_to_psp(fighter), psp) << std::hex << fighter;
}

TEST(InputHistory, DirectionsComeFromTheButtonsThenTheStickThresholds) {
  struct Case {
    kelprun::u32 buttons;
    int x, y, direction;
  };
  // Directions follow a number pad with 5 as neutral. Both stick thresholds are inclusive: 64 and
  // 192 count as pushed, 65 and 191 do not.
  const Case cases[] = {
      {0, 128, 128, 5},    {0x10, 128, 128, 8}, {0x40, 128, 128, 2}, {0x20, 128, 128, 6},  {0x80, 128, 128, 4},
      {0x30, 128, 128, 9}, {0xC0, 128, 128, 1}, {0, 192, 128, 6},    {0, 191, 128, 5},     {0, 64, 128, 4},
      {0, 65, 128, 5},     {0, 128, 64, 8},     {0, 128, 192, 2},    {0, 192, 64, 9},      {0, 64, 192, 1},
      {0x40, 128, 64, 2},  // the pad's down wins over the stick's up
      {0x20, 0, 128, 6},   // the pad's right wins over the stick's left
  };
  for (const Case& c : cases) {
    EXPECT_EQ(direction_from_buttons(c.buttons, c.x, c.y), c.direction) << c.buttons << " " << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace talvok
