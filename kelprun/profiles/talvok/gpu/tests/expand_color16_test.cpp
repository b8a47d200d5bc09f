/*
 * Checks that a 16-bit pixel of each format widens to 32-bit colour with red in the low byte.
 */
#include "talvok/gpu/expand_color16.h"

#include <gtest/gtest.h>

namespace talvok {
namespace {

// A channel is shifted up and its top bits fill the gap: five-bit 16 gives 0x80 | 0x04 = 0x84,
// six-bit 32 gives 0x80 | 0x02 = 0x82, four-bit 1 gives 0x11. 5650 has no alpha and comes out
// opaque; the single alpha bit of 5551 gives 0 or 0xFF.
TEST(ExpandColor16, ChannelsRepeatTheirTopBits) {
  struct Case {
    int format;
    kelprun::u32 pixel;
    kelprun::u32 rgba;  // red in the low byte
  } cases[] = {
      {kFormat5650, 0x0000, 0xFF000000}, {kFormat5650, 0xFFFF, 0xFFFFFFFF},
      {kFormat5650, 0x001F, 0xFF0000FF}, {kFormat5650, 0x07E0, 0xFF00FF00}, {kFormat5650, 0xF800, 0xFFFF0000},
      {kFormat5650, 0x0001, 0xFF000008}, {kFormat5650, 0x0020, 0xFF000400}, {kFormat5650, 0x0410, 0xFF008284},  // red 16, green 32
      {kFormat5551, 0x7FFF, 0x00FFFFFF}, {kFormat5551, 0x8000, 0xFF000000}, {kFormat5551, 0x03E0, 0x0000FF00},
      {kFormat5551, 0x7C00, 0x00FF0000}, {kFormat5551, 0x0010, 0x00000084}, {kFormat5551, 0x8001, 0xFF000008},
      {kFormat4444, 0x0000, 0x00000000}, {kFormat4444, 0xFFFF, 0xFFFFFFFF}, {kFormat4444, 0x1234, 0x11223344},
      {kFormat4444, 0xF00F, 0xFF0000FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expand_color16(c.format, c.pixel), c.rgba) << c.format << " " << std::hex << c.pixel;
  }
}

}  // namespace
}  // namespace talvok
