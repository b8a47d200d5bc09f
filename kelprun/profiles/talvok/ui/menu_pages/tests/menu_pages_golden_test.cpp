// Every page the host's screens show, drawn as the screens draw them, compared pixel for pixel
// with goldens a person has looked at: the canvas pages over a game picture with the disc's
// menu pictures (made up for the tests) and a system font built here, and the plain-text
// drawing at a 960 x 544 viewport. A page drawn otherwise is left in the build folder.
#include <gtest/gtest.h>

#include <functional>

#include "support/golden_picture.h"
#include "support/menu_disc.h"
#include "support/menu_screen_fixtures.h"
#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/menu_pages/assignment_pages.h"
#include "talvok/menu_pages/menu_canvas_drawing.h"
#include "talvok/menu_pages/menu_text_picture.h"
#include "talvok/menu_pages/settings_pages.h"
#include "talvok/menu_pages/texture_mods_pages.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/tim2_decode.h"

namespace talvok {
namespace {

using test_support::decoded_picture;
using test_support::menu_page_font;
using test_support::paused_game_picture;

// Gives each test a font, a game picture and a full set of menu pictures, then compares drawn
// frames with stored goldens. The font and pictures go into state shared by the whole process, so
// SetUp clears it before filling it and TearDown clears it again for the next test.
class MenuPagesGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_canvas_text();
    // Hands over the address of a member. TearDown runs before the fixture's members are
    // destroyed, so its reset comes while the font still exists.
    use_canvas_pgf_font(&font_);
    reset_menu_pictures();
    MenuPictureSet& set = menu_picture_set();
    // Set by hand because the pictures are put straight into the set below and not loaded from a
    // disc.
    set.pictures_loaded = true;
    set.banner_strip = decoded_picture(test_support::menu_bar_tim2());
    set.system_buttons = decoded_picture(test_support::button_sheet_tim2());
    set.common_window = decoded_picture(test_support::common_window_tim2());
    set.tag_frame = decoded_picture(test_support::tag_frame_tim2());
    set.select_window = decoded_picture(test_support::notes_window_tim2());
    set.selection_bar = decoded_picture(test_support::menu_mode_tim2());
    set.butterfly = decoded_picture(test_support::butterfly_tim2());
    set.panels = decoded_picture(test_support::setup_window_tim2());
    for (const char* n : {"03", "05", "06", "08", "09"}) {
      // The cache is keyed by name, with an underscore before the number here and none in the next
      // line: "menu_bg_03" but "menu_chr03". The numbers share one background and one character
      // picture.
      set.title_cache[std::string("menu_bg_") + n] = decoded_picture(test_support::setup_background_tim2());
      set.title_cache[std::string("menu_chr") + n] = decoded_picture(test_support::setup_character_tim2());
    }
  }
  void TearDown() override {
    reset_menu_pictures();
    reset_canvas_text();
  }

  // Gives an empty text when the frame matches its golden. Callers compare the result with "", so
  // a mismatch prints its description in the test output.
  static std::string difference(const std::vector<u32>& frame, int w, int h, const std::string& name) {
    return test_support::golden_difference(
        frame, w, h, TALVOK_MENU_PAGES_GOLDENS, TALVOK_MENU_PAGES_ACTUALS, name,
        [](const std::filesystem::path& path, const std::vector<u8>& rgb, int width, int height) {
          return write_png_rgb(path, rgb, width, height);
        });
  }
  // Completes the page with the given row, draws it and compares the result. The game picture goes
  // in at 960 x 544, but the canvas frame comes out at 480 x 272, the size the golden must have. A
  // failed drawing is reported and the comparison still runs.
  std::string canvas_difference(const MenuPage& page, int row, const std::string& name) {
    std::vector<u32> frame;
    EXPECT_TRUE(render_menu_canvas_page(complete_canvas_page(page, row), picture_.data(), 960, 544, frame));
    return difference(frame, 480, 272, name);
  }

  PgfFont font_ = menu_page_font();
  std::vector<u32> picture_ = paused_game_picture();
};

TEST_F(MenuPagesGolden, SettingsPages) {
  // In the order of the page numbers 0 to 4, since the loop index picks both the page and its
  // golden.
  const char* names[5] = {"pc_settings.png", "pc_graphics.png", "visual_enhancements.png", "controls.png",
                          "bgm_jukebox.png"};
  for (int p = 0; p < 5; ++p) {
    SettingsScreenState state;
    state.page = p;
    state.row = 1;
    state.pack_names = {"ORIGINAL", "arcade"};
    state.facts.controller_status = "Controller: not connected";
    MenuPage page;
    build_settings_page(state, page);
    EXPECT_EQ(canvas_difference(page, state.row, names[p]), "") << names[p];
  }
  // The same controls page with row 4 both selected and waiting for a press, which the loop above
  // does not draw.
  SettingsScreenState capture;
  capture.page = kControlsPage;
  capture.row = 4;
  capture.capture_row = 4;
  MenuPage page;
  build_settings_page(capture, page);
  EXPECT_EQ(canvas_difference(page, capture.row, "controls_capture.png"), "");
}

TEST_F(MenuPagesGolden, LocalMultiplayerAndTheClosePrompt) {
  LocalAssignmentState state;
  state.connected = {true, false, true, false};
  state.assignment = {0, 4, 2, -1};
  state.row = 2;
  MenuPage page;
  build_local_multiplayer_page(state, page);
  EXPECT_EQ(canvas_difference(page, state.row, "local_multiplayer.png"), "");
  // Reuses the page that still holds the multiplayer rows, so the builder has to replace what was
  // there; a leftover would show in the picture.
  build_close_prompt_page(page);
  EXPECT_EQ(canvas_difference(page, 1, "close_prompt.png"), "");
}

TEST_F(MenuPagesGolden, TextureModsPages) {
  TextureModsState state;
  for (int i = 0; i < 13; ++i) state.catalog.push_back({"c" + std::to_string(i), "Fighter " + std::to_string(i), 4});
  state.facts.summary = "2 pack(s), 31 replacement(s)";
  // Counts differ by costume and by category, so rows drawn in the wrong order would change the
  // picture.
  state.facts.count_for = [](const std::string&, int costume, int) { return costume + 1; };
  state.facts.hud_count = [](int category) { return 4 + category; };
  const char* names[4] = {"texture_mods.png", "character_mods.png", "fighter_mods.png", "hud_mods.png"};
  for (int p = 0; p < 4; ++p) {
    state.page = p;
    state.row = p == 1 ? 7 : 1;
    MenuPage page;
    build_texture_mods_page(state, page);
    // Passes the row the builder chose for the canvas, which need not be the same number as the
    // state's row.
    EXPECT_EQ(canvas_difference(page, page.canvas_page.selected_row, names[p]), "") << names[p];
  }
}

TEST_F(MenuPagesGolden, ThePlainTextDrawing) {
  LocalAssignmentState state;
  state.connected = {false, true, false, false};
  state.assignment = {4, 1, -1, -1};
  MenuPage page;
  build_local_multiplayer_page(state, page);
  std::vector<u32> frame;
  draw_menu_text_picture(page, picture_.data(), 960, 544, 1, 960, 544, frame);
  // Drops the top byte, which the text drawing fills with 0xFF, so that only the three colour
  // bytes reach the comparison.
  for (u32& p : frame) p &= 0xFFFFFF;
  EXPECT_EQ(difference(frame, 960, 544, "text_rows.png"), "");

  // A page whose content lies only in its canvas look, without a game picture: the darkened
  // black panel (0, 0, 10) and the default key hints.
  SettingsScreenState settings;
  build_settings_page(settings, page);
  // No picture means a null pointer with zero width and height; the output size is still given in
  // full.
  draw_menu_text_picture(page, nullptr, 0, 0, 0, 960, 544, frame);
  // The centre pixel, at 272 * 960 + 480 = 261600. This has to be read before the mask below, as
  // it checks the opaque top byte too; the low byte 0x0A is the blue 10.
  EXPECT_EQ(frame[static_cast<std::size_t>(544 / 2) * 960 + 480], 0xFF00000Au);
  for (u32& p : frame) p &= 0xFFFFFF;
  EXPECT_EQ(difference(frame, 960, 544, "text_canvas_only.png"), "");
}

}  // namespace
}  // namespace talvok
