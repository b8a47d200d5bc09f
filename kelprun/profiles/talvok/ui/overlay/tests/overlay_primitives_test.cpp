// The pixel operations against the numbers the panels rely on.
#include "talvok/overlay/overlay_primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "talvok/overlay/overlay_glyphs.h"
#include "talvok/overlay/overlay_pictures.h"

namespace talvok {
namespace {

struct Layer {
  OverlayLayerState state;
  explicit Layer(int width = 48, int height = 32) { state.resize(width, height); }
  OverlaySurface s() { return state.surface(); }
  u32 at(int x, int y) const { return state.pixels[static_cast<std::size_t>(y) * state.width + x]; }
};

TEST(OverlayPrimitives, BlendedPixelsRoundAndRepeatAsTheRuleSays) {
  struct Case {
    u32 start, colour;
    int coverage, times;
    u32 expected;
  };
  const Case cases[] = {
      {0, 0xFFFFFFFF, 255, 1, 0xFFFFFFFF},          // opaque stores the colour
      {0, 0x80FF0000, 255, 1, 0x80800000},          // premultiplied: (128 * 255 + 127) / 255
      {0, 0xFF00FF00, 128, 1, 0x80008000},          // coverage scales the alpha
      {0, 0x80FF0000, 255, 2, 0xC0C00000},          // 128 + (128 * 127 + 127) / 255 = 192
      {0x40102030, 0x00FFFFFF, 255, 1, 0x40102030},  // alpha 0 does nothing
      {0x40102030, 0xFFFFFFFF, 0, 1, 0x40102030},    // coverage 0 does nothing
      {0, 0x01FFFFFF, 127, 1, 0},                    // ea = (127 + 127) / 255 = 0
      {0xFFFFFFFF, 0x80FFFFFF, 255, 3, 0xFFFFFFFF},  // capped at 255
  };
  for (const Case& c : cases) {
    Layer l;
    l.state.pixels[0] = c.start;
    for (int i = 0; i < c.times; ++i) overlay_blend_pixel(l.s(), 0, 0, c.colour, c.coverage);
    EXPECT_EQ(l.at(0, 0), c.expected) << std::hex << c.colour << " x" << c.times;
  }
  Layer l;
  overlay_blend_pixel(l.s(), -1, 0, 0xFFFFFFFF, 255);
  overlay_blend_pixel(l.s(), 48, 31, 0xFFFFFFFF, 255);
  EXPECT_TRUE(l.state.dirty.empty()) << "a blended pixel marks no rows";
}

// Marks widen each row's columns, clipped to the layer; the clear zeroes the marked columns
// only and leaves nothing marked.
TEST(OverlayPrimitives, DirtyRowsKeepEachRowsColumnsAndTheClearVisitsOnlyThose) {
  Layer l;
  DirtyRows& d = l.state.dirty;
  d.mark(-5, 2, 10, 4);
  d.mark(20, 3, 30, 40);
  d.mark(8, 6, 8, 9);   // no columns
  d.mark(1, 12, 4, 12);  // no rows
  struct Row {
    int y, left, right;
  };
  for (const Row& r : {Row{1, 48, 0}, Row{2, 0, 10}, Row{3, 0, 30}, Row{4, 20, 30}, Row{31, 20, 30}}) {
    EXPECT_EQ(d.left[r.y], r.left) << r.y;
    EXPECT_EQ(d.right[r.y], r.right) << r.y;
  }
  EXPECT_EQ(d.first, 2);
  EXPECT_EQ(d.end, 32);
  l.state.pixels.assign(l.state.pixels.size(), 0xFFFFFFFF);
  l.state.clear_dirty_rows();
  EXPECT_EQ(l.at(9, 2), 0u);
  EXPECT_EQ(l.at(10, 2), 0xFFFFFFFFu) << "right of the row's columns";
  EXPECT_EQ(l.at(19, 5), 0xFFFFFFFFu) << "left of the row's columns";
  EXPECT_EQ(l.at(29, 31), 0u);
  EXPECT_EQ(l.at(0, 0), 0xFFFFFFFFu) << "an unmarked row";
  EXPECT_TRUE(d.empty());
  EXPECT_EQ(d.left[3], 48);
  EXPECT_EQ(d.right[3], 0);
}

TEST(OverlayPrimitives, LerpColourClampsItsFraction) {
  EXPECT_EQ(lerp_colour(0x00000000, 0xFF804020, -2), 0x00000000u);
  EXPECT_EQ(lerp_colour(0x00000000, 0xFF804020, 7), 0xFF804020u);
  EXPECT_EQ(lerp_colour(0x00000000, 0xFF804020, 0.5), 0x80402010u);  // 127.5 + 0.5 truncates to 128
  EXPECT_EQ(lerp_colour(0xFFFFFFFF, 0x00000000, 0.5), 0x80808080u);
}

// One row of a panel as its words, left to right.
std::vector<u32> row_of(const Layer& l, int y, int x0, int x1) {
  std::vector<u32> words;
  for (int x = x0; x < x1; ++x) words.push_back(l.at(x, y));
  return words;
}

TEST(OverlayPrimitives, GoldPanelRowsHaveTheirBordersHighlightAndCutCorner) {
  constexpr u32 T = 0xFFE0BC60, B = 0xFF9C7A2C, S = 0xFFC8A040, H = 0x6017222E, F = 0xD80D1826;
  {
    Layer l;
    overlay_gold_panel(l.s(), 2, 2, 8, 6, 1, 0, false, F);
    EXPECT_EQ(row_of(l, 2, 1, 11), (std::vector<u32>{0, T, T, T, T, T, T, T, T, 0}));
    EXPECT_EQ(row_of(l, 3, 1, 11), (std::vector<u32>{0, S, H, H, H, H, H, H, S, 0}));
    EXPECT_EQ(row_of(l, 4, 1, 11), (std::vector<u32>{0, S, F, F, F, F, F, F, S, 0}));
    EXPECT_EQ(row_of(l, 7, 1, 11), (std::vector<u32>{0, B, B, B, B, B, B, B, B, 0}));
    EXPECT_EQ(l.state.dirty.first, 2);
    EXPECT_EQ(l.state.dirty.end, 8);
    EXPECT_EQ(l.state.dirty.left[2], 2);
    EXPECT_EQ(l.state.dirty.right[7], 10);
  }
  {
    // A corner of 3 rows cut on the right: the row is short by 3 - i, its cut edge n + 1 wide.
    Layer l;
    overlay_gold_panel(l.s(), 0, 0, 8, 6, 1, 3, false, F);
    EXPECT_EQ(row_of(l, 0, 0, 8), (std::vector<u32>{T, T, T, T, T, 0, 0, 0}));
    EXPECT_EQ(row_of(l, 1, 0, 8), (std::vector<u32>{S, H, H, H, S, S, 0, 0}));
    EXPECT_EQ(row_of(l, 2, 0, 8), (std::vector<u32>{S, F, F, F, F, S, S, 0}));
    EXPECT_EQ(row_of(l, 3, 0, 8), (std::vector<u32>{S, F, F, F, F, F, F, S}));
  }
  {
    Layer l;
    overlay_gold_panel(l.s(), 0, 0, 8, 6, 1, 3, true, F);
    EXPECT_EQ(row_of(l, 1, 0, 8), (std::vector<u32>{0, 0, S, S, H, H, H, S}));
    EXPECT_EQ(row_of(l, 2, 0, 8), (std::vector<u32>{0, S, S, F, F, F, F, S}));
  }
  {
    // n = 0 and no corner: a plain stored rectangle of the fill; a fill of 0 keeps the pixels.
    Layer l;
    l.state.pixels[0] = 0x12345678;
    overlay_gold_panel(l.s(), 0, 0, 3, 2, 0, 0, false, 0);
    EXPECT_EQ(l.at(0, 0), 0x12345678u);
    overlay_gold_panel(l.s(), 0, 0, 3, 2, 0, 0, false, F);
    EXPECT_EQ(row_of(l, 0, 0, 4), (std::vector<u32>{F, F, F, 0}));
    EXPECT_EQ(row_of(l, 1, 0, 4), (std::vector<u32>{F, F, F, 0}));
  }
}

TEST(OverlayPrimitives, DiscAndLineCoverTheirPixelsByDistance) {
  Layer l;
  overlay_disc(l.s(), 10.5f, 10.5f, 0.5f, 0xFFFFFFFF);
  EXPECT_EQ(l.at(10, 10), 0xFFFFFFFFu) << "the centre pixel is covered fully";
  EXPECT_EQ(l.at(11, 10), 0u) << "r - 1 + 0.5 = 0 at the neighbour";
  EXPECT_EQ(l.state.dirty.first, 9);
  EXPECT_EQ(l.state.dirty.end, 13);
  Layer wide;
  overlay_disc(wide.s(), 10.5f, 10.5f, 1.0f, 0xFFFFFFFF);
  EXPECT_EQ(wide.at(11, 10) >> 24, 128u) << "coverage 0.5 one pixel out";
  EXPECT_EQ(wide.at(11, 11) >> 24, static_cast<u32>((1.5 - std::sqrt(2.0)) * 255 + 0.5));

  Layer line;
  overlay_thick_line(line.s(), 2, 5.5f, 20, 5.5f, 2, 0xFF00FF00);
  EXPECT_EQ(line.at(10, 5), 0xFF00FF00u);
  EXPECT_EQ(line.at(10, 4) >> 24, 128u) << "distance 1, half width 1: coverage 0.5";
  EXPECT_EQ(line.at(10, 3), 0u);
  EXPECT_EQ(line.at(20, 5), 0xFF00FF00u) << "the round cap: half a pixel from the end";
  EXPECT_EQ(line.at(21, 5), 0u);
}

TEST(OverlayPrimitives, FadeBarFadesPastItsThresholdAndThresholdOneIsSolid) {
  Layer l;
  overlay_fade_bar(l.s(), 0, 0, 11, 2, 0xFFFFFFFF, true, 0.5f, 0xFF0000FF, 1);
  EXPECT_EQ(l.at(0, 1) >> 24, 255u);
  EXPECT_EQ(l.at(5, 1) >> 24, 255u);
  EXPECT_EQ(l.at(10, 1), 0u) << "the far end fades to nothing";
  EXPECT_GT(l.at(8, 1) >> 24, 0u);
  EXPECT_LT(l.at(8, 1) >> 24, 255u);
  EXPECT_EQ(l.at(0, 0), 0xFF0000FFu) << "the accent row";
  // o = 0.8, r = 0.4: smoothstep 0.352 on the bar, sqrt 0.632 on the accent.
  EXPECT_EQ(l.at(8, 1) >> 24, static_cast<u32>(0.352 * 255 + 0.5));
  EXPECT_EQ(l.at(8, 0) >> 24, static_cast<u32>(std::sqrt(0.4) * 255 + 0.5));
  Layer solid;
  overlay_fade_bar(solid.s(), 0, 0, 11, 1, 0xFFFFFFFF, false, 1.0f, 0, 0);
  for (int x = 0; x < 11; ++x) EXPECT_EQ(solid.at(x, 0), 0xFFFFFFFFu) << x;
}

// The set pixels of an arrow in a 9-pixel cell, as "column,row".
std::set<std::pair<int, int>> arrow(int direction) {
  Layer l(16, 16);
  draw_direction_arrow(l.s(), 0, 0, 9, direction, 0x123456);
  std::set<std::pair<int, int>> set;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (l.at(x, y) == 0) continue;
      EXPECT_EQ(l.at(x, y), 0xFF123456u);
      set.insert({x, y});
    }
  }
  return set;
}

std::set<std::pair<int, int>> mirrored(const std::set<std::pair<int, int>>& set, bool horizontal) {
  std::set<std::pair<int, int>> out;
  for (auto [x, y] : set) out.insert(horizontal ? std::pair{8 - x, y} : std::pair{x, 8 - y});
  return out;
}

TEST(OverlayPrimitives, ArrowsPointTheirNumpadWayAndNeutralDrawsNothing) {
  EXPECT_TRUE(arrow(5).empty());
  const auto up = arrow(8), down = arrow(2), left = arrow(4), right = arrow(6);
  // Cell 9: reach 3.78 from the centre 4.5, so the tip lies at 0.72 and the tail at 8.28; the
  // head runs 2.15 down from the tip widening by 1.25 a pixel, the shaft is 1 either side.
  std::set<std::pair<int, int>> expected{{4, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}};
  for (int y = 3; y <= 7; ++y) expected.insert({{3, y}, {4, y}, {5, y}});
  EXPECT_EQ(up, expected) << "up: the head at the top, the shaft down the middle";
  EXPECT_EQ(down, mirrored(up, false));
  std::set<std::pair<int, int>> transposed;
  for (auto [x, y] : up) transposed.insert({y, x});
  EXPECT_EQ(left, transposed);
  EXPECT_EQ(right, mirrored(left, true));
  EXPECT_EQ(arrow(3), mirrored(arrow(1), true));
  EXPECT_EQ(arrow(9), mirrored(arrow(3), false));
  EXPECT_EQ(arrow(7), mirrored(arrow(9), true));
}

TEST(OverlayPrimitives, APictureSmallerThanItsSourceRectangleDrawsOnlyWhatItHolds) {
  // A disc may hold a smaller picture than the fixed rectangles expect: 20 x 20 here, read
  // from (300, 38) and (10, 10) to (30, 30).
  std::vector<u32> pixels(20 * 20, 0xFF336699);
  const PictureView small{pixels.data(), 20, 20};
  Layer l(64, 32);
  overlay_blit_picture(l.s(), small, {300, 38, 160, 25}, {0, 0, 64, 16});
  EXPECT_EQ(l.at(0, 0), 0u);
  overlay_blit_picture(l.s(), small, {10, 10, 20, 20}, {0, 16, 20, 16});
  EXPECT_EQ(l.at(0, 16), 0xFF336699u);
  EXPECT_EQ(l.at(9, 16), 0xFF336699u);
  EXPECT_EQ(l.at(10, 16), 0u) << "source column 20 lies outside the picture";
  EXPECT_EQ(l.at(0, 24), 0u) << "source row 20 lies outside the picture";
}

}  // namespace
}  // namespace talvok
