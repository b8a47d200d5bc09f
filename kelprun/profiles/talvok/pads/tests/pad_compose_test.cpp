#include <gtest/gtest.h>

#include "talvok/pads/pad_decoders.h"

namespace talvok {
namespace {

TEST(StickToBytes, DeadZoneAndRescaling) {
  const struct {
    kelprun::i16 x, y;
    int lo_x, hi_x, lo_y, hi_y;  // inclusive bounds
  } cases[] = {
      {3000, -3000, 128, 128, 128, 128}, {128, -128, 128, 128, 128, 128},
      {32767, 0, 255, 255, 128, 128},    {0, 32767, 128, 128, 0, 0},
      {-32767, 0, 0, 0, 128, 128},       {0, -32767, 128, 128, 255, 255},
      {5500, 0, 129, 133, 128, 128},     {4915, 0, 128, 128, 128, 128},  // exactly 15 %
      {32767, 32767, 218, 218, 37, 37},  // length capped at 1
  };
  for (const auto& c : cases) {
    kelprun::u8 x = 0, y = 0;
    stick_to_bytes(c.x, c.y, 0.15f, x, y);
    EXPECT_GE(x, c.lo_x) << c.x << "," << c.y;
    EXPECT_LE(x, c.hi_x) << c.x << "," << c.y;
    EXPECT_GE(y, c.lo_y) << c.x << "," << c.y;
    EXPECT_LE(y, c.hi_y) << c.x << "," << c.y;
  }
}

TEST(ComposePadState, GenericBitsAxesAndHat) {
  const PadState s = compose_pad_state(0xFFF, 1.5, -1.0, 0.0, 0.5, 3);
  EXPECT_EQ(s.buttons, kX | kA | kB | kY | kLB | kRB | kBack | kStart | kL3 | kR3 | kRight | kDown);
  EXPECT_EQ(s.left_trigger, 255);
  EXPECT_EQ(s.right_trigger, 255);
  EXPECT_EQ(s.lx, 32767);   // clamped
  EXPECT_EQ(s.ly, 32767);   // -1 negated
  EXPECT_EQ(s.rx, 0);
  EXPECT_EQ(s.ry, -16383);  // 0.5 truncated, negated
  EXPECT_EQ(s.extras, 0);
  const PadState none = compose_pad_state(0x1000, 0, 0, 0, 0, 8);
  EXPECT_EQ(none.buttons, 0);  // button 13 and hat 8 give nothing
}

}  // namespace
}  // namespace talvok
