/*
 * Checks the YCbCr to RGBA conversion of movie pictures against literal results: single colours
 * first, then a strip cut from a 4 x 2 picture, along with the inputs it must refuse.
 */
#include <gtest/gtest.h>

#include <vector>

#include "talvok/mpeg/picture_conversion.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u8;

// Packed results keep red in the lowest byte and alpha, here 0xFF, in the highest, so the red case
// reads 0xFF0000FF.
TEST(PictureConversion, StudioRangeAnchorsGiveTheirColours) {
  const struct {
    u8 y, cb, cr;
    u32 rgba;
  } cases[] = {
      {16, 128, 128, 0xFF000000},   // black
      {235, 128, 128, 0xFFFFFFFF},  // white
      {0, 128, 128, 0xFF000000},    // below black clamps
      {255, 128, 128, 0xFFFFFFFF},  // above white clamps
      {81, 90, 240, 0xFF0000FF},    // red
      {145, 54, 34, 0xFF01FF00},    // green, blue just above 0
      {41, 240, 110, 0xFFFF0000},   // blue
      {126, 128, 128, 0xFF808080},  // grey: (298 x 110 + 128) >> 8 = 128
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ycbcr_to_rgba(c.y, c.cb, c.cr), c.rgba) << int(c.y) << "," << int(c.cb) << "," << int(c.cr);
  }
}

TEST(PictureConversion, AStripPastTheRightEdgeIsBlackThere) {
  const int w = 4, h = 2;
  const std::vector<u8> y = {16, 235, 16, 235, 235, 16, 235, 16};
  const std::vector<u8> cb = {128, 128}, cr = {128, 128};
  const YcbcrPlanes p{y, cb, cr, w, h};
  std::vector<u32> out(3 * h, 0);
  ASSERT_TRUE(convert_strip(p, 2, 3, out));
  // Row 0 starts at column 2 and takes 16 and 235, row 1 takes 235 and 16; column 4 lies outside
  // the picture and becomes black.
  EXPECT_EQ(out, (std::vector<u32>{0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000}));
  // Three columns by two rows need 6 pixels, so room for 5 is refused.
  std::vector<u32> small(5);
  EXPECT_FALSE(convert_strip(p, 0, 3, small));
  const YcbcrPlanes odd{y, cb, cr, 3, 2};
  EXPECT_FALSE(convert_strip(odd, 0, 3, out));
  const YcbcrPlanes short_planes{std::span<const u8>(y).first(5), cb, cr, w, h};
  EXPECT_FALSE(convert_strip(short_planes, 0, 3, out));
}

}  // namespace
}  // namespace talvok
