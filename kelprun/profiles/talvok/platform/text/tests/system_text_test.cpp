// The machine-font rasterizer on the pinned fonts: which faces open, advances, fallback
// glyphs, the box of a character no font has, clipping to the raster, and vertical lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>

#include "talvok/text/system_text.h"

namespace talvok {
namespace {

struct Raster {
  std::vector<kelprun::u8> pixels;
  int width, height;
  Raster(int w, int h) : pixels(static_cast<std::size_t>(w) * h, 0), width(w), height(h) {}
  CoverageView view() { return {pixels.data(), width, height}; }
  int inked() const { return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](auto v) { return v != 0; })); }
};

class SystemText : public ::testing::Test {
 protected:
  void SetUp() override {
    rasterizer = make_system_text_rasterizer();
    ASSERT_NE(rasterizer, nullptr);
  }
  TextFont open(std::string_view face, int height, int weight = 400) {
    const std::optional<TextFont> font = rasterizer->open_font(face, height, weight);
    EXPECT_TRUE(font.has_value()) << face;
    return font.value_or(TextFont{});
  }
  std::unique_ptr<TextRasterizer> rasterizer;
};

TEST_F(SystemText, OnlyFacesOfTheTableOpen) {
  EXPECT_TRUE(rasterizer->open_font("Arial", 12, 400).has_value());
  EXPECT_TRUE(rasterizer->open_font("Yu Gothic", 20, 900).has_value());
  EXPECT_FALSE(rasterizer->open_font("Comic Sans MS", 12, 400).has_value());
  const TextFont fallback = rasterizer->default_font(12, 400);
  EXPECT_GT(rasterizer->measure(fallback, u"Ab"), 0);
}

// Advances are whole pixels per unit and the width is their sum; a pair's second unit is 0.
TEST_F(SystemText, AdvancesPerUnitSumToTheWidth) {
  const TextFont font = open("Arial", 11);
  const std::u16string text = u"Hello, 初\U0001F600!";
  const std::vector<int> advances = rasterizer->advances(font, text);
  ASSERT_EQ(advances.size(), text.size());
  EXPECT_EQ(std::accumulate(advances.begin(), advances.end(), 0), rasterizer->measure(font, text));
  EXPECT_EQ(advances[9], 0);  // the low surrogate of the emoji
  for (int a : advances) EXPECT_GE(a, 0);
  // No kerning: "AV" is as wide as "A" and "V" apart.
  EXPECT_EQ(rasterizer->measure(font, u"AV"), rasterizer->measure(font, u"A") + rasterizer->measure(font, u"V"));
  // No ligatures: "fi" keeps two glyphs' advances.
  EXPECT_EQ(rasterizer->measure(font, u"fi"), rasterizer->measure(font, u"f") + rasterizer->measure(font, u"i"));
}

TEST_F(SystemText, HeightsBelowOneMeasureNothingAndDrawNothing) {
  for (int height : {0, -3}) {
    const TextFont font = open("Arial", height);
    EXPECT_EQ(rasterizer->measure(font, u"Hello"), 0) << height;
    Raster raster(64, 16);
    rasterizer->render(font, u"Hello", 0, 0, raster.view());
    EXPECT_EQ(raster.inked(), 0) << height;
  }
}

// A Latin face lacks 初; GDI's font linking takes it from a CJK face, so it has ink.
TEST_F(SystemText, ACharacterTheFaceLacksComesFromAFallbackFamily) {
  const TextFont font = open("Arial", 20);
  Raster raster(40, 32);
  rasterizer->render(font, u"初", 0, 0, raster.view());
  EXPECT_GT(raster.inked(), 40);
  EXPECT_GE(rasterizer->measure(font, u"初"), 18);
}

// A code point that no font has draws the primary face's box: the same in both fonts'
// places only when the faces are the same.
TEST_F(SystemText, ACodePointNoFontHasDrawsThePrimaryFacesBox) {
  const std::u16string missing = u"\U0010FFFD";
  const TextFont latin = open("Arial", 20), japanese = open("Yu Gothic", 20);
  Raster a(40, 32), b(40, 32), c(40, 32);
  rasterizer->render(latin, missing, 0, 0, a.view());
  rasterizer->render(japanese, missing, 0, 0, b.view());
  rasterizer->render(latin, u"\U0010FFFC", 0, 0, c.view());
  EXPECT_GT(a.inked(), 0);
  EXPECT_GT(b.inked(), 0);
  EXPECT_EQ(a.pixels, c.pixels);  // one box for every missing code point
  EXPECT_NE(a.pixels, b.pixels);  // and it is the primary face's
}

// Drawing past the raster's edges is clipped; overlapping glyphs keep the larger coverage.
TEST_F(SystemText, DrawingIsClippedAndKeepsTheLargerCoverage) {
  const TextFont font = open("Arial", 30);
  Raster whole(200, 40), cut(200, 40);
  rasterizer->render(font, u"WM", 0, 0, whole.view());
  rasterizer->render(font, u"WM", -5, -8, cut.view());
  for (int r = 0; r + 8 < 40; ++r) {
    for (int c = 0; c + 5 < 200; ++c) {
      ASSERT_EQ(cut.pixels[r * 200 + c], whole.pixels[(r + 8) * 200 + c + 5]) << r << "," << c;
    }
  }
  Raster twice(200, 40);
  rasterizer->render(font, u"WM", 0, 0, twice.view());
  rasterizer->render(font, u"WM", 0, 0, twice.view());
  EXPECT_EQ(twice.pixels, whole.pixels);
}

// The ink's bounding box: left, top, right, bottom (exclusive); all zero with no ink.
std::array<int, 4> ink_box(const Raster& raster) {
  std::array<int, 4> box{raster.width, raster.height, 0, 0};
  for (int y = 0; y < raster.height; ++y) {
    for (int x = 0; x < raster.width; ++x) {
      if (raster.pixels[static_cast<std::size_t>(y) * raster.width + x] == 0) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x + 1), std::max(box[3], y + 1)};
    }
  }
  return box[2] == 0 ? std::array<int, 4>{} : box;
}

// "@face" runs the line downward, a column one glyph wide, with the vertical forms: the long
// vowel mark stands upright.
TEST_F(SystemText, AnAtFaceRunsItsLineTopToBottomWithVerticalForms) {
  const TextFont flat = open("Yu Mincho", 24, 900);
  const TextFont upright = open("@Yu Mincho", 24, 900);
  EXPECT_EQ(rasterizer->face_name(upright), "@" + rasterizer->face_name(flat));
  EXPECT_FALSE(rasterizer->face_name(flat).empty());
  EXPECT_TRUE(rasterizer->has_glyphs(upright, u"リプレイ"));
  EXPECT_FALSE(rasterizer->open_font("@Comic Sans MS", 24, 400).has_value());

  const std::vector<int> advances = rasterizer->advances(upright, u"リプレイ");
  for (int advance : advances) EXPECT_NEAR(advance, 24, 1);

  Raster line(300, 300), column(300, 300);
  rasterizer->render(flat, u"リプレイ", 16, 16, line.view());
  rasterizer->render(upright, u"リプレイ", 150, 16, column.view());
  const auto across = ink_box(line);
  const auto down = ink_box(column);
  EXPECT_GT(across[2] - across[0], 3 * (across[3] - across[1]));
  EXPECT_GT(down[3] - down[1], 3 * (down[2] - down[0]));
  EXPECT_GE(down[1], 16);
  EXPECT_NEAR((down[0] + down[2]) / 2, 150, 6);  // the column stands on its vertical origin

  Raster flat_mark(100, 100), upright_mark(100, 100);
  rasterizer->render(flat, u"ー", 30, 30, flat_mark.view());
  rasterizer->render(upright, u"ー", 50, 30, upright_mark.view());
  const auto wide = ink_box(flat_mark);
  const auto tall = ink_box(upright_mark);
  EXPECT_GT(wide[2] - wide[0], 2 * (wide[3] - wide[1]));
  EXPECT_GT(tall[3] - tall[1], 2 * (tall[2] - tall[0]));
}

}  // namespace
}  // namespace talvok
