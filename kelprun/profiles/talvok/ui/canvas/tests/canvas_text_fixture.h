#pragma once
// A system font made for the canvas text tests, with chosen advances (pixels):
//   ' ' 2, 'a' 4, 'b' 3, 'c' 7, 'd' 4, 'W' 101, U+00D7 5, U+2026 3, U+3000 10.
// Every inked glyph's rows start at the line box's top (ascent 6, line height 8); 'a', 'c',
// 'W', U+00D7 and U+2026 are one full pixel, 'b' a full 2 x 2 block, 'd' one pixel of value 8.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "fixed_advance_rasterizer.h"
#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text_state.h"

namespace talvok::testing {

inline PgfFont canvas_test_font() {
  using test_support::pgf_glyph;
  struct Glyph {
    u32 code;
    std::vector<std::string> rows;
    int advance;
  };
  const Glyph glyphs[] = {{' ', {}, 2},      {'W', {"f"}, 101},   {'a', {"f"}, 4},    {'b', {"ff", "ff"}, 3},
                          {'c', {"f"}, 7},   {'d', {"8"}, 4},     {0xD7, {"f"}, 5},   {0x2026, {"f"}, 3},
                          {0x3000, {}, 10}};
  test_support::PgfSpec spec;
  for (const Glyph& g : glyphs) {
    test_support::PgfGlyphSpec glyph = pgf_glyph(g.code, g.rows, 0, 6);
    glyph.advance = {g.advance * 64, 0};
    spec.glyphs.push_back(glyph);
  }
  const kelprun::i32 maxima[10] = {6 * 64, -2 * 64, 64, 6 * 64, 0, 6 * 64, 7 * 64, 6 * 64, 6 * 64, 6 * 64};
  std::copy(std::begin(maxima), std::end(maxima), spec.maxima);
  spec.max_bitmap_width = 2;
  spec.max_bitmap_height = 2;
  const std::string file = test_support::build_pgf(spec);
  PgfFont font;
  EXPECT_TRUE(parse_pgf(font, {reinterpret_cast<const kelprun::u8*>(file.data()), file.size()}));
  return font;
}

// The canvas text on the test font and, for the GDI-shaped text, the fixed-advance
// rasterizer that knows the given faces; the state is reset afterwards.
class CanvasTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_canvas_text();
    use_canvas_pgf_font(&font_);
    auto fake = std::make_unique<FixedAdvanceRasterizer>(std::set<std::string>{"Segoe UI Semibold", "Yu Gothic"});
    fake_ = fake.get();
    use_text_rasterizer(std::move(fake));
  }
  void TearDown() override { reset_canvas_text(); }

  PgfFont font_ = canvas_test_font();
  FixedAdvanceRasterizer* fake_ = nullptr;
};

}  // namespace talvok::testing
