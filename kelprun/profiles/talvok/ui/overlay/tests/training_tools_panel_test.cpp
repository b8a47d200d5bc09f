// The training tools panel keeps its place right of centre, but never runs past the picture's
// right edge: in a narrow layer its least width would cut off the value column.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "overlay_test_font.h"
#include "talvok/overlay/hud_text.h"
#include "talvok/overlay/overlay_panels.h"

namespace talvok {
namespace {

constexpr u32 kOutline = 0xFFF4FAFF;
constexpr u32 kUntouched = 0x12345678;

struct PlaceCase {
  int width;
  int left;  // the panel's inside, the rows' rectangles
};

TEST(TrainingToolsPanel, StaysWholeInsideNarrowPicturesAndKeepsItsPlaceInWideOnes) {
  use_hud_text_font(&talvok::testing::overlay_test_font());
  const PlaceCase cases[] = {
      {480, 328},  // 350 + 150 + the shadow would end at 502
      {540, 388},
      {580, 423},  // wide enough: 350 units, as before
      {960, 700},
      {1440, 1050},
  };
  for (const PlaceCase& c : cases) {
    const int height = c.width * 272 / 480;
    std::vector<u32> pixels(static_cast<std::size_t>(c.width) * height, kUntouched);
    std::array<OverlayHitRect, 7> rows{};
    draw_training_menu_panel(OverlaySurface{pixels.data(), c.width, height, nullptr},
                             TrainingPanelState{true, false, false, 10, true, 2, false}, rows);
    const OverlayHitRect& first = rows[0];
    EXPECT_EQ(first.x, c.left) << c.width;
    // The outline column on each side of the inside is drawn, so the whole frame is shown.
    const int middle = first.y + first.height / 2;
    const auto at = [&](int x) { return pixels[static_cast<std::size_t>(middle) * c.width + x]; };
    ASSERT_LT(first.x + first.width + 1, c.width) << c.width;
    EXPECT_EQ(at(first.x - 1), kOutline) << c.width;
    EXPECT_EQ(at(first.x + first.width), kOutline) << c.width;
    // The drop shadow beyond the right outline is in the picture as well.
    EXPECT_NE(at(first.x + first.width + 1), kUntouched) << c.width;
  }
  reset_hud_text();
}

}  // namespace
}  // namespace talvok
