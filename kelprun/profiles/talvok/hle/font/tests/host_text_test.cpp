// The host's text in the system font: pixel positions, widths, missing characters and UTF-8.
#include <gtest/gtest.h>

#include <tuple>

#include "support/pgf_builder.h"
#include "talvok/font/host_text.h"

namespace talvok {
namespace {

// Builds the file and parses it at once. The bytes die when this returns, so the font that the
// tests draw from must not point into them. A failed parse is reported but the font is still
// returned.
PgfFont font_of(const test_support::PgfSpec& spec) {
  const std::string file = test_support::build_pgf(spec);
  PgfFont font;
  EXPECT_TRUE(parse_pgf(font, {reinterpret_cast<const u8*>(file.data()), file.size()}));
  return font;
}

using Pixel = std::tuple<int, int, int>;

// Collects the plot calls in the order they are made, so a comparison also checks drawing order.
// The pen's total advance goes to width when the caller passes one.
std::vector<Pixel> drawn(const PgfFont* font, std::string_view text, int x, int y, int* width = nullptr) {
  std::vector<Pixel> pixels;
  const int w = draw_pgf_text(font, text, x, y, [&](int px, int py, int v) { pixels.emplace_back(px, py, v); });
  if (width != nullptr) *width = w;
  return pixels;
}

TEST(HostText, WithoutAFontNothingIsDrawnAndTheLineIs16) {
  // Starts at -1 so that the 0 checked below must come from the draw call.
  int width = -1;
  EXPECT_TRUE(drawn(nullptr, "ABC", 0, 0, &width).empty());
  EXPECT_EQ(width, 0);
  EXPECT_EQ(pgf_text_height(nullptr), 16);
}

// Glyph pixels land at x + pen + left + column and y + ascent + row - top, in row order.
TEST(HostText, PixelsAtThePenWithTheGlyphsOffsets) {
  const PgfFont font = font_of(test_support::sample_pgf_spec());  // ascender 6 pixels
  int width = 0;
  // H's first pixel is at x = 100 + 0 + 1 + 0 = 101, y = 50 + 6 + 0 - 5 = 51. For i the pen has
  // moved 5, so x = 105 and y starts at 50 + 6 - 4 = 52. Blank pixels are not plotted, hence the
  // gaps at 102, 51 and at 105, 53.
  const std::vector<Pixel> pixels = drawn(&font, "Hi", 100, 50, &width);
  // H: left 1, top 5, advance 5; i: left 0, top 4, advance 2.
  const std::vector<Pixel> expected = {
      {101, 51, 136}, {104, 51, 136}, {101, 52, 136}, {104, 52, 136}, {101, 53, 136},
      {102, 53, 136}, {103, 53, 136}, {104, 53, 136}, {101, 54, 136}, {104, 54, 136},
      {101, 55, 136}, {104, 55, 136}, {105, 52, 255}, {105, 54, 255}, {105, 55, 255}};
  EXPECT_EQ(pixels, expected);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(draw_pgf_text(&font, "Hi", 0, 0, {}), 7);  // an empty plot only measures
  EXPECT_EQ(pgf_text_height(&font), 8);
}

struct WidthCase {
  const char* name;
  i32 advance;
  u32 first_glyph;
  std::string text;
  int width;
};

// Advances are in 1/64 pixel and are summed before rounding: 65 + 65 = 130 units give 3 pixels,
// where rounding per glyph would give 4. In the U+3000 case, the euro sign and b are both missing
// and add 640 units each to the 64 of a.
TEST(HostText, WidthsRoundThePenUpAndMissingCharactersTakeTheIdeographicSpace) {
  const WidthCase cases[] = {
      {"65 units are 2 pixels", 65, 0x20, "a", 2},
      {"64 units are 1 pixel", 64, 0x20, "a", 1},
      {"two glyphs add before rounding", 65, 0x20, "aa", 3},
      {"missing characters advance by U+3000", 64, 0x20, "a\xE2\x82\xAC" "b", 1 + 2 * 10},
      {"a font starting past U+3000 does not try it", 64, 0x3001, "zz", 0},
  };
  for (const WidthCase& c : cases) {
    test_support::PgfSpec spec;
    test_support::PgfGlyphSpec a = test_support::pgf_glyph('a', {"f"});
    a.advance = {c.advance, 0};
    test_support::PgfGlyphSpec space;
    space.code = 0x3000;
    space.advance = {10 * 64, 0};
    spec.glyphs = {a, space};
    spec.first_glyph = c.first_glyph;
    // With the first glyph at 0x3001, the space at 0x3000 lies below it and cannot be looked up,
    // so the missing letters add nothing.
    if (c.first_glyph > 'a') spec.glyphs = {space};
    const PgfFont font = font_of(spec);
    EXPECT_EQ(draw_pgf_text(&font, c.text, 0, 0, {}), c.width) << c.name;
  }
}

// 1281 units above the baseline and 320 below make 1601, just over 25 pixels, which rounds up to
// 26. The second font comes to one pixel and shows the floor of 8.
TEST(HostText, LineHeightFromTheAscenderAndDescender) {
  test_support::PgfSpec spec = test_support::sample_pgf_spec();
  spec.maxima[0] = 20 * 64 + 1;
  spec.maxima[1] = -5 * 64;
  const PgfFont tall = font_of(spec);
  EXPECT_EQ(pgf_text_height(&tall), 26);
  spec.maxima[0] = 64;
  spec.maxima[1] = 0;
  const PgfFont small = font_of(spec);
  EXPECT_EQ(pgf_text_height(&small), 8);
}

struct Utf8Case {
  const char* name;
  std::string text;
  std::vector<u32> codes;
};

TEST(NextUtf8, SequencesStrayBytesAndCutEnds) {
  // The expected codes follow from the masks: 0xC3 keeps 3 and A gives its low six bits, 1, so the
  // result is 0xC1. String literals are split after an escape where a following A would be read as
  // another hex digit.
  const Utf8Case cases[] = {
      {"ASCII", "Az", {'A', 'z'}},
      {"two bytes", "\xC3\xA9", {0xE9}},
      {"three bytes", "\xE7\xA5\x9D", {0x795D}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      {"a stray continuation byte is its low bits", "\x9F" "A", {0x1F, 'A'}},
      {"continuation bytes are not checked", "\xC3" "A", {(0x03u << 6) | 0x01u}},
      {"a sequence cut by the end", "\xE7\xA5", {(0x07u << 6) | 0x25u}},
      {"a lone lead byte at the end", "A\xF0", {'A', 0}},
  };
  for (const Utf8Case& c : cases) {
    std::vector<u32> codes;
    // next_utf8 moves at itself. It must advance on stray and cut sequences too, or this loop
    // would not end.
    for (std::size_t at = 0; at < c.text.size();) codes.push_back(next_utf8(c.text, at));
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

}  // namespace
}  // namespace talvok
