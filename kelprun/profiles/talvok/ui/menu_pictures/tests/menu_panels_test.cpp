// The panels drawn from the menu pictures: nothing without them or below 4 x 4, the frame's
// border shrinking with small panels, the tint and its no-tint value, the highlight.
#include "talvok/menu_pictures/menu_panels.h"

#include <gtest/gtest.h>

#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

// A picture whose every pixel tells its own place: 0xFF, column, row.
MenuPicture placed(int width, int height) {
  MenuPicture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.pixels.push_back(0xFF000000u | u32(x) << 8 | u32(y));
  }
  return picture;
}

class MenuPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_menu_pictures();
    menu_picture_set().pictures_loaded = true;
  }
  void TearDown() override { reset_menu_pictures(); }
  static u32 at(const Canvas& canvas, int x, int y) { return canvas.pixels[std::size_t(y) * Canvas::kWidth + x]; }
  static bool untouched(const Canvas& canvas) {
    for (u32 p : canvas.pixels) {
      if (p != 0xFF000000u) return false;
    }
    return true;
  }
};

TEST_F(MenuPanelsTest, NothingWithoutBothPicturesOrBelowFourByFour) {
  Canvas canvas;
  draw_menu_panel(canvas, 10, 10, 100, 40);
  draw_highlight_bar(canvas, 10, 10, 100, 14);
  EXPECT_TRUE(untouched(canvas));
  menu_picture_set().tag_frame = placed(400, 40);
  draw_menu_panel(canvas, 10, 10, 100, 40);
  EXPECT_TRUE(untouched(canvas));  // the common window is still missing
  menu_picture_set().common_window = placed(400, 100);
  draw_menu_panel(canvas, 10, 10, 3, 40);
  draw_framed_panel(canvas, 10, 10, 40, 3, true, 0xFF0000FF);
  EXPECT_TRUE(untouched(canvas));
}

TEST_F(MenuPanelsTest, TheFramesBorderShrinksWithTheHalfOfASmallPanel) {
  menu_picture_set().tag_frame = placed(400, 40);
  menu_picture_set().common_window = placed(400, 100);
  Canvas canvas;
  draw_menu_panel(canvas, 20, 30, 5, 24);
  // Border min(7, 5 / 2, 24 / 2) = 2: columns 0-1 from the frame's first two source columns,
  // the last from its last; the top rows from its first rows.
  EXPECT_EQ(at(canvas, 20, 30), 0xFF000000u | 106u << 8 | 1u);
  EXPECT_EQ(at(canvas, 21, 31), 0xFF000000u | 107u << 8 | 2u);
  EXPECT_EQ(at(canvas, 24, 30), 0xFF000000u | (106u + 279 - 1) << 8 | 1u);
  EXPECT_EQ(at(canvas, 20, 53), 0xFF000000u | 106u << 8 | (1u + 32 - 1));
}

TEST_F(MenuPanelsTest, TheTintTakesTheFillsColourAtItsOwnAlphaAndTheNoTintValueDrawsNone) {
  Canvas plain;
  Canvas tinted;
  Canvas clear_tint;
  draw_framed_panel(plain, 10, 10, 40, 20, false, 0xFF142234);
  EXPECT_TRUE(untouched(plain));  // no pictures: the panel is nothing, and no tint either
  draw_framed_panel(tinted, 10, 10, 40, 20, false, 0x00FF0000);
  // Red at 0x90 over black, inside the 2-pixel frame only.
  EXPECT_EQ(at(tinted, 12, 12), 0xFF900000u);
  EXPECT_EQ(at(tinted, 11, 12), 0xFF000000u);
  menu_picture_set().selection_bar = placed(480, 210);
  draw_framed_panel(clear_tint, 10, 10, 40, 20, true, 0xFF142234);
  // The highlight over (11, 11, 38, 18) with border min(9, 6) = 6: its first pixel is the
  // bar's (288, 187).
  EXPECT_EQ(at(clear_tint, 11, 11), 0xFF000000u | 288u << 8 | 187u);
  EXPECT_EQ(at(clear_tint, 10, 10), 0xFF000000u);
}

}  // namespace
}  // namespace talvok
