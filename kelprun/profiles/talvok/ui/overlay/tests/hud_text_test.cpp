// The overlay's text: the system font's masks scaled by area, their cache, the shadow and
// outline passes, and the machine-font path that stands in without the system font.
#include "talvok/overlay/hud_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "fixed_advance_rasterizer.h"
#include "support/pgf_builder.h"
#include "talvok/font/host_text.h"
#include "talvok/input/button_prompts.h"
#include "talvok/overlay/overlay_glyphs.h"
#include "talvok/text/system_text.h"

namespace talvok {
namespace {

// Draws short strings into small off-screen layers and checks the returned widths, the pixels and
// the number of cached masks. The fixture installs its own PGF font, parsed from bytes built in
// memory, and the tests of the machine-font path put null in its place. TextLayer hands out a
// surface to draw on or one without pixels that only measures. The chosen font and the mask cache
// are shared by the whole process, so the fixture resets them before and after each test.
PgfFont sample_font() {
  const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
  PgfFont font;
  EXPECT_TRUE(parse_pgf(font, {reinterpret_cast<const kelprun::u8*>(file.data()), file.size()}));
  return font;
}

// Owns the pixels that its surfaces point into, so it has to outlive them. The at function does no
// bounds check, so callers stay inside the width and height given here.
struct TextLayer {
  OverlayLayerState state;
  TextLayer(int w, int h) { state.resize(w, h); }
  OverlaySurface s() { return state.surface(); }
  // Null pixels and a null dirty record turn a text call into a pure measurement.
  OverlaySurface measure() { return {nullptr, state.width, state.height, nullptr}; }
  u32 at(int x, int y) const { return state.pixels[static_cast<std::size_t>(y) * state.width + x]; }
};

// The destructor body runs before font_ is destroyed, so the text state is reset while the
// installed pointer still points to a live font.
class HudTextTest : public ::testing::Test {
 protected:
  HudTextTest() : font_(sample_font()) {
    // Masks kept from an earlier test would upset the exact cache counts below, so the reset comes
    // before the font is installed.
    reset_hud_text();
    use_hud_text_font(&font_);
  }
  ~HudTextTest() override { reset_hud_text(); }
  PgfFont font_;
};

// The model: the mask drawn at the font's size, each output pixel the area-weighted mean of
// the source square it covers, in doubles.
std::vector<int> model_scaled(const PgfFont& font, const std::string& text, double s, int& width, int& height) {
  // The empty callback makes these calls measure only. The extra columns and rows leave room for
  // ink beyond the advance width and line height.
  const int mw = draw_pgf_text(&font, text, 0, 0, {}) + 2, mh = pgf_text_height(&font) + 6;
  std::vector<double> mask(static_cast<std::size_t>(mw) * mh, 0);
  draw_pgf_text(&font, text, 0, 0, [&](int x, int y, int c) {
    // Where glyphs overlap, the stronger coverage stays instead of the sum, and coverage above 255
    // is capped.
    if (x >= 0 && y >= 0 && x < mw && y < mh) mask[y * mw + x] = std::max(mask[y * mw + x], double(std::min(c, 255)));
  });
  // Rounding up keeps a last output pixel that the mask covers only in part.
  width = static_cast<int>(std::ceil(mw * s));
  height = static_cast<int>(std::ceil(mh * s));
  std::vector<int> out;
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      double sum = 0;
      for (int r = 0; r < mh; ++r) {
        // The height shared by source row r and output row j. At s = 0.5, output row 1 covers
        // source rows 2 to 4, so rows 2 and 3 give 1 and the others 0.
        const double oy = std::max(0.0, std::min(r + 1.0, (j + 1) / s) - std::max<double>(r, j / s));
        for (int c = 0; c < mw && oy > 0; ++c) {
          const double ox = std::max(0.0, std::min(c + 1.0, (i + 1) / s) - std::max<double>(c, i / s));
          sum += mask[r * mw + c] * ox * oy;
        }
      }
      // Divides by the full area of the source square, so any part past the mask's edge counts as
      // empty. At s = 0.5 the area is 4, and a sum of 510 gives 127.5, which rounds to 128.
      out.push_back(std::min(static_cast<int>(sum / ((1 / s) * (1 / s)) + 0.5), 255));
    }
  }
  return out;
}

TEST_F(HudTextTest, TheScaledMaskIsTheAreaMeanOfTheFontsMask) {
  // The capital H's rows inked above 96 give the scale and the text's lift.
  int cap_top = -1, cap_bottom = -1;
  draw_pgf_text(&font_, "H", 0, 0, [&](int, int y, int c) {
    if (c <= 96) return;
    if (cap_top < 0 || y < cap_top) cap_top = y;
    cap_bottom = std::max(cap_bottom, y);
  });
  ASSERT_GE(cap_top, 0);
  for (const int size : {7, 10, 23}) {
    TextLayer l(200, 80);
    const int width = hud_text_drawn(l.s(), 20, 10, "ABHi", 0xFFFFFF, size, true, 0, 1);
    int mw = 0, mh = 0;
    // Scales the capital H to 70% of the size: at size 10 an H of 14 inked rows gives s = 0.5 and
    // becomes 7 pixels high.
    const double s = size * 0.7 / (cap_bottom - cap_top + 1);
    const std::vector<int> model = model_scaled(font_, "ABHi", s, mw, mh);
    // The returned width is the scaled advance rounded to nearest, without the model's two-column
    // margin.
    EXPECT_EQ(width, static_cast<int>((draw_pgf_text(&font_, "ABHi", 0, 0, {}) + 2 - 2) * s + 0.5)) << size;
    // Drawn white over an outline in black: where the model has coverage 255 the pixel is white.
    const int top = 10 + static_cast<int>(size * 0.12 + 0.5) - static_cast<int>(cap_top * s + 0.5);
    int checked = 0;
    for (int j = 0; j < mh; ++j) {
      for (int i = 0; i < mw; ++i) {
        const int c = model[j * mw + i];
        if (c != 255) continue;
        // The model's row 0 sits at top: 12% of the size below y, less the scaled blank rows above
        // the H. Size 23 adds int(2.76 + 0.5) = 3 rows before that lift.
        EXPECT_EQ(l.at(20 + i, top + j), 0xFFFFFFFFu) << size << " at " << i << "," << j;
        ++checked;
      }
    }
    // Without this count the loop could pass having compared nothing. Smaller sizes may have few
    // fully covered pixels, so only 23 must show more than 20.
    if (size == 23) EXPECT_GT(checked, 20);
    // Partial coverages: the pixel is the colour at that coverage over the outline's black.
    for (int j = 0; j < mh; ++j) {
      for (int i = 0; i < mw; ++i) {
        const u32 c = static_cast<u32>(model[j * mw + i]);
        // Pixels of zero coverage may hold outline or nothing, so the model says nothing about
        // them.
        if (c == 0 || c == 255) continue;
        EXPECT_EQ(l.at(20 + i, top + j) & 0xFF, (255 * c + (255 - c) * 0 + 127) / 255) << size;
      }
    }
  }
}

TEST_F(HudTextTest, MeasuringMatchesDrawingAndSpacesDrawNothing) {
  TextLayer l(120, 40);
  const int drawn = hud_text_drawn(l.s(), 4, 4, "BAH", 0xFFFFFF, 14, false);
  // Position and colour differ from the drawn call on purpose, because the width must not depend
  // on them.
  EXPECT_EQ(hud_text_drawn(l.measure(), 0, 0, "BAH", 0, 14, false), drawn);
  EXPECT_GT(drawn, 0);
  EXPECT_GE(l.state.dirty.first, 0);
  EXPECT_LT(l.state.dirty.first, l.state.dirty.end) << "a text call marks its rows";

  TextLayer blank(120, 40);
  const std::string ideographic_spaces = "\u3000\u3000";
  // The ideographic spaces advance the text although they leave no ink.
  EXPECT_GT(hud_text_drawn(blank.s(), 4, 4, ideographic_spaces, 0xFFFFFF, 14, true), 0);
  EXPECT_EQ(blank.state.pixels, std::vector<u32>(blank.state.pixels.size(), 0));
  EXPECT_EQ(hud_text_drawn(blank.s(), 4, 4, "", 0xFFFFFF, 14, true), 0);
}

TEST_F(HudTextTest, TextPastTheEdgeIsClippedNotShifted) {
  TextLayer whole(80, 40), cut(80, 40);
  hud_text_drawn(whole.s(), 10, 8, "AB", 0xFFFFFF, 20, true);
  // The start is 20 columns left of the other layer's, so columns 0 to 59 here must equal columns
  // 20 to 79 there. A start clamped to 0 would break the match.
  hud_text_drawn(cut.s(), -10, 8, "AB", 0xFFFFFF, 20, true);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 60; ++x) EXPECT_EQ(cut.at(x, y), whole.at(x + 20, y)) << x << "," << y;
  }
}

TEST_F(HudTextTest, The513thStringEmptiesTheCacheBeforeItIsAdded) {
  // Measuring alone fills the cache, so null pixels are enough for 512 distinct strings.
  for (int i = 0; i < 512; ++i) hud_text_drawn(OverlaySurface{nullptr, 480, 272, nullptr}, 0, 0, std::to_string(i), 0, 10, true);
  EXPECT_EQ(hud_text_cached_masks(), 512u);
  hud_text_drawn(OverlaySurface{nullptr, 480, 272, nullptr}, 0, 0, "0", 0, 10, true);
  EXPECT_EQ(hud_text_cached_masks(), 512u) << "a string already kept adds nothing";
  // The count falls to 1, since all 512 kept masks go before the new one is stored.
  hud_text_drawn(OverlaySurface{nullptr, 480, 272, nullptr}, 0, 0, "new", 0, 10, true);
  EXPECT_EQ(hud_text_cached_masks(), 1u);
}

TEST_F(HudTextTest, WithoutTheSystemFontEveryCallGoesThroughTheMachineFonts) {
  use_hud_text_font(nullptr);
  auto raster = std::make_unique<talvok::testing::FixedAdvanceRasterizer>(std::set<std::string>{"Segoe UI"});
  // Taken before the move, which leaves raster null. It stays usable only while the text code
  // keeps that rasterizer.
  talvok::testing::FixedAdvanceRasterizer* stand_in = raster.get();
  use_hud_text_rasterizer(std::move(raster));
  TextLayer l(200, 60);
  // Sizes clamp to 6..120: 4 measures as 6, each unit advances half the height.
  EXPECT_EQ(hud_text_drawn(l.measure(), 0, 0, "abc", 0, 4, false), 9);
  // Four units at half of 20 each give 40.
  EXPECT_EQ(hud_text_drawn(l.s(), 10, 10, "abcd", 0xFFFFFF, 20, true), 40);
  // Each entry reads family, height and weight: plain text asks for 600 and bold for 700. The
  // first entry shows the clamped 6, not the requested 4.
  EXPECT_EQ(stand_in->opened, (std::vector<std::string>{"Segoe UI/6/600", "Segoe UI/20/700"}));
  EXPECT_NE(l.at(12, 14), 0u);
  // A bad byte is one replacement character, not an empty text.
  EXPECT_EQ(hud_text_drawn(l.measure(), 0, 0, "a\xFF" "b", 0, 20, true), 30);
}

TEST_F(HudTextTest, ThePinnedFontsDrawTheRasterPath) {
  use_hud_text_font(nullptr);
  std::unique_ptr<TextRasterizer> machine = make_system_text_rasterizer();
  ASSERT_TRUE(machine);
  const TextFont bold = *machine->open_font("Segoe UI", 18, 700);
  const int expected = machine->measure(bold, u"Frame Advantage");
  TextLayer l(300, 60);
  EXPECT_EQ(hud_text_raster(l.s(), 4, 4, "Frame Advantage", 0xFFFFFF, 18, true), expected);
  int inked = 0;
  // Counts inked words, since a correct width alone would not show that anything was drawn.
  for (const u32 word : l.state.pixels) inked += word != 0;
  EXPECT_GT(inked, 100);
}

TEST(HudTextUtf8, BadBytesBecomeReplacementCharacters) {
  // Each byte that starts no valid sequence gives one U+FFFD and decoding resumes at the next
  // byte, so the three bytes of the surrogate give three.
  const std::pair<std::string, std::u16string> cases[] = {
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x86\x95", u"\u2195"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},                 // cut sequence
      {"\xC0\xAF", u"\uFFFD\uFFFD"},       // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\xE2\x86", u"\uFFFD\uFFFD"},
  };
  for (const auto& [utf8, wide] : cases) EXPECT_EQ(utf8_to_utf16_replacing(utf8), wide) << utf8;
}

TEST_F(HudTextTest, ButtonChipsAreAsWideAsTheirLabels) {
  const OverlaySurface measure{nullptr, 480, 272, nullptr};
  for (const kelprun::u32 button : {0x4000u, 0x2000u, 0x100u, 0x8u, 0x1u, 0x40000u}) {
    const PromptLabel prompt = button_prompt_label(button);
    // A chip 12 high takes a label of size max(9, 8) = 9.
    const int label = hud_text_drawn(measure, 0, 0, prompt.label, 0, std::max(3 * 12 / 4, 8), true);
    EXPECT_EQ(draw_button_chip(measure, 0, 0, 12, button), (prompt.symbol ? 12 : label + 6) + 2) << button;
  }
  TextLayer l(200, 20);
  const int width = draw_button_chip(l.s(), 2, 2, 12, 0x8);
  // The check below reads column 2 + width, which must lie inside the layer because at does not
  // test it.
  ASSERT_LT(width + 2, 200);
  EXPECT_EQ(l.at(2, 2), 0xFF3E5C7Au);
  // Row 13 is the chip's last, as it starts at row 2 and is 12 high.
  EXPECT_EQ(l.at(2, 13), 0xFF0A121Cu);
  EXPECT_EQ(l.at(2 + width - 1, 6), 0xF0142234u);
  EXPECT_EQ(l.at(2 + width, 6), 0u);
}

}  // namespace
}  // namespace talvok
