// Button chips: sheet cells at their sizes, text chips round or capsule, the button-icons
// style naming the PSP buttons, and a sheet smaller than the fixed cells.
#include "talvok/menu_pictures/button_chips.h"

#include <gtest/gtest.h>

#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/font/host_text.h"
#include "talvok/input/key_bindings.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

class ButtonChipsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_menu_pictures();
    menu_picture_set().pictures_loaded = true;  // no disc: the test puts the sheet in
    const std::string file = test_support::build_pgf(test_support::sample_pgf_spec());
    ASSERT_TRUE(parse_pgf(font_, {reinterpret_cast<const u8*>(file.data()), file.size()}));
    use_canvas_pgf_font(&font_);
  }
  void TearDown() override {
    reset_menu_pictures();
    reset_canvas_text();
    set_key_bindings({});
  }
  static void use_sheet(int width, int height, u32 colour) {
    menu_picture_set().system_buttons = {width, height, std::vector<u32>(std::size_t(width) * height, colour)};
  }
  static void use_style(int style) {
    KeyBindings bindings;
    bindings.style = style;
    set_key_bindings(bindings);
  }

  PgfFont font_;
};

TEST_F(ButtonChipsTest, GlyphCells) {
  EXPECT_EQ(button_glyph_cell("\u2191\u2193"), (GlyphCell{1, 218, 15, 15}));
  EXPECT_EQ(button_glyph_cell("SELECT"), (GlyphCell{1, 4, 31, 12}));
  EXPECT_EQ(button_glyph_cell("\u25B3"), (GlyphCell{1, 127, 16, 16}));
  EXPECT_FALSE(button_glyph_cell("START"));
  EXPECT_FALSE(button_glyph_cell("Start"));
}

TEST_F(ButtonChipsTest, WidthsOfCellsAndTextChips) {
  use_sheet(40, 310, 0xFF808080);
  use_style(1);  // PlayStation symbols
  Canvas canvas;
  const int line = pgf_text_height(&font_);
  const float k = 16.0f / static_cast<float>(line) * 0.66f;
  const int ab = static_cast<int>(static_cast<float>(text_width("ABBA")) * k + 0.5f);
  ASSERT_GT(ab, 8 + 2);  // wide enough to be a capsule
  const struct {
    const char* glyph;
    int width;
  } cases[] = {
      {"\u2191\u2193", 16},  // a cell 15 high is drawn at the full size
      {"L", 25},             // a 12-pixel cell at 3/4 of the size: 12 * 25 / 12
      {"\u00D7", 16},        // the PlayStation cross through the style
      {"H", 16},             // one letter: a round chip of the size
      {"ABBA", std::max(16, ab + 8)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(draw_button_chip(canvas, 0, 0, 16, c.glyph, false), c.width) << c.glyph;
    EXPECT_EQ(draw_button_chip(canvas, 0, 0, 16, c.glyph, true), c.width) << c.glyph;
  }
  // Under the PC style the cross is its key's name: "H", a round text chip, not the cell.
  KeyBindings bindings;
  bindings.style = 3;
  bindings.bind_keys[0] = 'H';
  set_key_bindings(bindings);
  EXPECT_EQ(draw_button_chip(canvas, 0, 0, 20, "\u00D7", false), 20);
}

TEST_F(ButtonChipsTest, ARoundChipTakesTheRimColourOnlyWhereTheSheetHasIt) {
  const int size = 32, r = size * 5 / 16;
  for (const bool whole : {true, false}) {
    use_sheet(whole ? 16 : 4, whole ? 50 : 40, 0xFF20A040);
    Canvas canvas;
    draw_button_chip(canvas, 100, 100, size, "H", true);
    // The circle's right end, clear of the letter in the middle.
    const u32 edge = canvas.pixels[std::size_t(100 + size / 2) * Canvas::kWidth + 100 + size / 2 + r];
    EXPECT_EQ(edge, whole ? 0xFF20A040u : 0xFF000000u) << whole;
  }
}

TEST_F(ButtonChipsTest, WithoutTheSheetOnlyTheTextIsDrawn) {
  Canvas canvas;
  EXPECT_EQ(draw_button_chip(canvas, 10, 10, 16, "H", true), 16);
  bool drawn = false;
  for (u32 p : canvas.pixels) drawn = drawn || p != 0xFF000000u;
  EXPECT_TRUE(drawn);
}

}  // namespace
}  // namespace talvok
