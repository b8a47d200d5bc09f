// Canvas text in the system font: the plot callbacks, text and its shadow, scaled text,
// centring, wrapping and fitting, on a builder font with chosen advances; and without a font.
#include <gtest/gtest.h>

#include "canvas_pixels.h"
#include "canvas_text_fixture.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/text_fitting.h"

namespace talvok {
namespace {

using testing::CanvasTextTest;

using testing::at;
using testing::changed;

constexpr u32 kShadowAt191 = 0xFF000000u | ((8 * 191 + 127) / 255) << 16 | ((16 * 191 + 127) / 255) << 8 |
                             ((24 * 191 + 127) / 255);

TEST(TextPlots, CoverageDecidesTheAlpha) {
  Canvas canvas;
  text_plot(canvas, 0x00FFFFFF)(0, 0, 255);  // the colour's own alpha is not used
  text_plot(canvas, 0xFFFFFFFF)(1, 0, 0);
  text_plot(canvas, 0x12345678)(2, 0, 128);
  EXPECT_EQ(at(canvas, 0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(at(canvas, 1, 0), 0xFF000000u);
  EXPECT_EQ(at(canvas, 2, 0), 0xFF000000u | ((0x34 * 128 + 127) / 255) << 16 | ((0x56 * 128 + 127) / 255) << 8 |
                                  ((0x78 * 128 + 127) / 255));
  text_shadow_plot(canvas)(3, 0, 255);
  EXPECT_EQ(at(canvas, 3, 0), kShadowAt191);

  std::vector<float> mask(6, 0.0f);
  const PgfPlot raise = text_scaled_plot(3, 2, mask);
  raise(1, 1, 100);
  raise(1, 1, 200);
  raise(1, 1, 150);
  raise(3, 0, 255);  // outside: ignored
  raise(-1, 0, 255);
  EXPECT_FLOAT_EQ(mask[4], 200.0f / 255.0f);  // the stronger wins, nothing adds up
  EXPECT_EQ(std::count(mask.begin(), mask.end(), 0.0f), 5);
}

TEST_F(CanvasTextTest, TextDrawsTheShadowFirstAndClipsIt) {
  Canvas canvas;
  EXPECT_EQ(text(canvas, 479, 0, "a", 0xFFFFFFFF, true), 4);
  EXPECT_EQ(at(canvas, 479, 0), 0xFFFFFFFFu);  // the text at x = 479
  EXPECT_EQ(changed(canvas), 1);               // its shadow at x = 480 is dropped

  Canvas shadowed;
  text(shadowed, 10, 10, "a", 0x00FFFFFF, true);
  EXPECT_EQ(at(shadowed, 10, 10), 0xFFFFFFFFu);  // alpha 0 in the colour still draws opaque
  EXPECT_EQ(at(shadowed, 11, 11), kShadowAt191);
  EXPECT_EQ(text(shadowed, 0, 0, "", 0xFFFFFFFF, true), 0);
}

TEST_F(CanvasTextTest, ScaledTextHonoursAlphaAndFiltersByArea) {
  Canvas none;
  EXPECT_EQ(text_scaled(none, 10, 10, "a", 0x00FFFFFF, 1.0f, true), 4);
  EXPECT_EQ(at(none, 10, 10), 0xFF000000u);  // no text; the shadow still falls
  EXPECT_EQ(at(none, 11, 11), kShadowAt191);

  Canvas one;
  text_scaled(one, 10, 10, "d a", 0xFFFFFFFF, 1.0f, true);
  EXPECT_EQ(at(one, 16, 10), 0xFFFFFFFFu);  // 'a' (value 15) stored pure white
  EXPECT_EQ(at(one, 17, 11), kShadowAt191);
  // 'd' (value 8, coverage 136): text alpha trunc(255 * 136 / 255) = 136, shadow trunc(191 * 136 / 255) = 101.
  EXPECT_EQ(at(one, 10, 10), 0xFF000000u | 0x010101u * ((255 * 136 + 127) / 255));
  EXPECT_EQ(at(one, 11, 11) & 0xFF, (24u * 101 + 127) / 255);

  // At 0.5 the full 2 x 2 block of 'b' becomes one pixel of v = 1.
  Canvas half;
  EXPECT_EQ(text_scaled(half, 0, 0, "b", 0xFF00FF00, 0.5f, false), 2);  // (int)(3 * 0.5 + 0.5)
  EXPECT_EQ(at(half, 0, 0), 0xFF00FF00u);
  EXPECT_EQ(changed(half), 1);

  // The result is (int)(width * scale + 0.5): 101 at 0.85 is 86.
  Canvas wide;
  EXPECT_EQ(text_scaled(wide, 0, 0, "W", 0xFFFFFFFF, 0.85f, false), 86);
  EXPECT_EQ(text_scaled(wide, 0, 0, "W", 0xFFFFFFFF, 0.0f, false), 0);
  EXPECT_EQ(text_scaled(wide, 0, 0, "", 0xFFFFFFFF, 2.0f, false), 0);

  // Far off the canvas or at a huge scale the draw is clipped before it loops.
  Canvas clipped;
  text_scaled(clipped, -2000000000, 5, "ab", 0xFFFFFFFF, 3.0f, true);
  text_scaled(clipped, 470, 268, "b", 0xFFFFFFFF, 100000.0f, true);
  EXPECT_EQ(at(clipped, 479, 271), 0xFFFFFFFFu);
}

TEST_F(CanvasTextTest, CentringAndWidths) {
  Canvas canvas;
  EXPECT_EQ(text_width("c"), 7);
  EXPECT_EQ(text_centered(canvas, 240, 0, "c", 0xFFFFFFFF, false), 7);
  EXPECT_EQ(at(canvas, 237, 0), 0xFFFFFFFFu);  // 240 - 7 / 2
  EXPECT_EQ(text_width("ab d"), 4 + 3 + 2 + 4);
  EXPECT_EQ(text_width("a\xE2\x82\xAC"), 4 + 10);  // a character the font lacks: U+3000's advance
}

struct WrapCase {
  const char* name;
  std::string text;
  int width;
  float scale;
  std::vector<std::string> lines;
  std::vector<std::string> broken;
};

TEST_F(CanvasTextTest, WrappingTables) {
  const WrapCase cases[] = {
      {"blanks collapse to one space", "  ab \t\n cd  ", 100, 1.0f, {"ab cd"}, {"ab cd"}},
      {"empty", "", 10, 1.0f, {}, {}},
      {"blank", " \t\n", 10, 1.0f, {}, {}},
      // "aa aa" is 4+4+2+4+4 = 18 wide.
      {"exactly fits", "aa aa", 18, 1.0f, {"aa aa"}, {"aa aa"}},
      {"one past", "aa aa", 17, 1.0f, {"aa", "aa"}, {"aa", "aa"}},
      // Scaled by 0.5: 18 -> 9.
      {"the scale applies", "aa aa", 9, 0.5f, {"aa aa"}, {"aa aa"}},
      // A long first word stays whole; broken, it is cut into pieces of at most 9 pixels
      // ("aa" is 8, "aa×" 13), keeping the two-byte × whole.
      {"a word wider than the width", "aaaa\xC3\x97" "a b", 9, 1.0f, {"aaaa\xC3\x97" "a", "b"},
       {"aa", "aa", "\xC3\x97" "a", "b"}},
  };
  for (const WrapCase& c : cases) {
    EXPECT_EQ(wrap_text(c.text, c.width, c.scale), c.lines) << c.name;
    EXPECT_EQ(wrap_text_breaking_words(c.text, c.width, c.scale), c.broken) << c.name;
  }
}

TEST(TextFitting, ShorteningStepsRemoveWholeCharacters) {
  // a b × c: one step removes c and the two-byte sign before it.
  EXPECT_EQ(shortening_steps("ab\xC3\x97" "c"), (std::vector<std::size_t>{2, 1, 0}));
  EXPECT_EQ(shortening_steps("\xE7\xA5\x9D" "x"), (std::vector<std::size_t>{0}));
  EXPECT_EQ(shortening_steps("ab\xE7\xA5\x9D"), (std::vector<std::size_t>{2, 1, 0}));
  EXPECT_TRUE(shortening_steps("").empty());
}

struct FitCase {
  const char* name;
  std::string text;
  int width;
  bool scaled;
  std::string result;
};

TEST_F(CanvasTextTest, FitTextTable) {
  const std::string ellipsis = kEllipsis;  // 3 wide
  const FitCase cases[] = {
      {"short text unchanged", "aab", 1000, false, "aab"},
      {"exact fit unchanged", "aab", 11, false, "aab"},
      // "aab" is 11; "aa…" = 11, "a…" = 7.
      {"one step", "aab", 10, false, "a" + ellipsis},
      {"never a broken sequence", "a\xC3\x97" "b", 8, false, "a" + ellipsis},
      {"only the ellipsis fits", "aab", 3, false, ellipsis},
      {"not even the ellipsis", "aab", 2, false, ""},
      // Scaled: int(11 * 0.8 + 0.5) = 9 fits 9; int(7 * 0.8 + 0.5) = 6.
      {"scaled fits", "aab", 9, true, "aab"},
      {"scaled shortens", "aab", 8, true, "a" + ellipsis},
      {"an empty text that is too wide", "", -1, false, ""},
  };
  for (const FitCase& c : cases) EXPECT_EQ(fit_text(c.text, c.width, c.scaled), c.result) << c.name;
}

TEST_F(CanvasTextTest, OutlinedTextIsWhiteAroundTheColour) {
  Canvas canvas;
  draw_outlined_text(canvas, 20, 20, "a", 0xFFFF0000, 1.0f);
  EXPECT_EQ(at(canvas, 20, 20), 0xFFFF0000u);
  for (auto [x, y] : {std::pair{19, 20}, {21, 20}, {20, 19}, {20, 21}}) EXPECT_EQ(at(canvas, x, y), 0xFFFFFFFFu);
  EXPECT_EQ(changed(canvas), 5);
}

// Without jpn0.pgf every width is 0 and the line 16 high, as the font service says; the
// drawing calls put the text in the machine's fonts instead of leaving the label blank.
TEST_F(CanvasTextTest, WithoutTheSystemFont) {
  use_canvas_pgf_font(nullptr);
  Canvas canvas;
  EXPECT_EQ(text_width("Hello"), 0);
  EXPECT_EQ(pgf_text_height(canvas_pgf_font()), 16);
  EXPECT_EQ(text(canvas, 10, 10, "Hello", 0xFFFFFFFF, true), 0);
  EXPECT_GT(changed(canvas), 0);
  EXPECT_EQ(at(canvas, 11, 11), 0xFFFFFFFFu);  // the stand-in's box, one in from its cell
  Canvas scaled;
  EXPECT_EQ(text_scaled(scaled, 10, 10, "Hello", 0xFFFFFFFF, 0.8f, false), 0);
  EXPECT_GT(changed(scaled), 0);
  EXPECT_EQ(wrap_text("one two three", 0, 1.0f), std::vector<std::string>{"one two three"});
  EXPECT_EQ(fit_text("Hello", 0, false), "Hello");
}

struct WideCase {
  const char* name;
  std::string utf8;
  std::u16string wide;
};

TEST(Utf8ToWide, ValidAndInvalidInput) {
  const WideCase cases[] = {
      {"ASCII", "Az", u"Az"},
      {"two, three and four bytes", "\xC3\x97\xE5\x88\x9D\xF0\x9F\x98\x80", u"\u00D7\u521D\U0001F600"},
      {"empty", "", u""},
      {"a stray continuation byte", "a\x80", u""},
      {"a cut sequence", "a\xE5\x88", u""},
      {"an overlong form", "\xC0\xAF", u""},
      {"an overlong three-byte form", "\xE0\x80\xAF", u""},
      {"a surrogate", "\xED\xA0\x80", u""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u""},
      {"a bad continuation", "\xC3\x41", u""},
      {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const WideCase& c : cases) EXPECT_EQ(utf8_to_wide(c.utf8), c.wide) << c.name;
}

}  // namespace
}  // namespace talvok
