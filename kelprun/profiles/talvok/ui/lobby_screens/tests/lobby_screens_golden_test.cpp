// Every lobby screen, the keyboard, the post-match layouts, the banner and the match-ended
// notice, drawn over the game's picture as the host shows them and compared pixel for pixel
// with goldens a person has looked at: with the test disc's pictures and faces, and without
// any picture. A picture drawn otherwise is left in the build folder.
#include <gtest/gtest.h>

#include <functional>

#include "kelprun/runtime.h"
#include "lobby_view_samples.h"
#include "support/golden_picture.h"
#include "support/menu_disc.h"
#include "support/menu_screen_fixtures.h"
#include "support/pgf_builder.h"
#include "support/temp_dir.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/io/disc_state.h"
#include "talvok/lobby_screens/lobby_drawings.h"
#include "talvok/lobby_screens/lobby_pictures.h"
#include "talvok/menu_pictures/lobby_faces.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

using test_support::menu_page_font;
using test_support::paused_game_picture;

using namespace lobby_samples;

// One golden picture: its file name and the call that draws it over the game's picture. `draw`
// returns false when nothing could be drawn; difference() turns that into a failure text, while
// the test without the system font expects it.
struct Shot {
  const char* name;
  std::function<bool(const std::vector<u32>& picture, std::vector<u32>& out)> draw;
};

// The view is captured by value, so the returned function stays usable after the sample passed in
// is gone. The picture goes in as 960 by 544, while difference() reads the result as 480 by 272,
// half of that each way.
std::function<bool(const std::vector<u32>&, std::vector<u32>&)> screen(LobbyScreenView view) {
  return [view](const std::vector<u32>& p, std::vector<u32>& out) { return lobby_screen(view, p.data(), 960, 544, out); };
}

std::function<bool(const std::vector<u32>&, std::vector<u32>&)> post(PostMatchView view) {
  return [view](const std::vector<u32>& p, std::vector<u32>& out) {
    return draw_post_match(view, p.data(), 960, 544, out);
  };
}

// Built anew for each test. A name is used with two prefixes, as in disc_menu.png and
// bare_menu.png, so it must stay unique within this list.
std::vector<Shot> shots() {
  LobbyScreenView other_menu = menu_view();
  other_menu.type = 8;
  return {
      {"menu.png", screen(menu_view())},
      {"card_menu.png", screen(card_menu_view())},
      {"room_list.png", screen(room_list_view())},
      {"room.png", screen(room_view())},
      {"room_chat.png", screen(chat_view())},
      {"royale_room.png", screen(royale_room_view())},
      {"message.png", screen(message_view())},
      {"ranking.png", screen(ranking_view())},
      {"live_list.png", screen(live_list_view())},
      {"live_match.png", screen(live_match_view())},
      {"keyboard.png", screen(keyboard_view())},
      {"post_match.png", post(post_match_view(false))},
      {"post_match_chosen.png", post(post_match_view(true))},
      {"royale_results.png", post(royale_results_view())},
      {"banner.png",
       [](const std::vector<u32>& p, std::vector<u32>& out) {
         return draw_banner("Waiting for the host to come back", p.data(), 960, 544, out);
       }},
      {"match_ended.png",
       [](const std::vector<u32>& p, std::vector<u32>& out) {
         return draw_match_ended("The other player left the match.", 7, p.data(), 960, 544, out);
       }},
  };
}

class LobbyScreensGolden : public ::testing::Test {
 protected:
  // The reset comes first because the font, pictures and faces live outside the fixture and may
  // still hold what an earlier test left. The font has to follow it, since reset_canvas_text()
  // takes the font away again. The clock is fixed so that drawing that depends on time gives the
  // same pixels in each run.
  void SetUp() override {
    reset();
    use_canvas_pgf_font(&font_);
    set_lobby_clock([] { return std::uint64_t{1'000'000'000}; });  // two dots
  }
  // Runs before the members are destroyed, so the canvas lets go of font_ and the disc image is
  // closed while both still exist.
  void TearDown() override {
    reset();
    set_lobby_clock(nullptr);
  }
  static void reset() {
    reset_canvas_text();
    reset_menu_pictures();
    reset_lobby_faces();
    close_disc_image();
  }

  // Returns an empty string when the shot matches its golden, otherwise the reason it does not.
  std::string difference(const Shot& shot, const std::string& prefix) {
    std::vector<u32> frame;
    if (!shot.draw(picture_, frame)) return std::string(shot.name) + " not drawn";
    // The PNG holds only RGB, so a stray top byte would not show in it: 0x00FFFFFF passes here,
    // 0xFF000000 does not.
    for (const u32 pixel : frame) {
      if ((pixel >> 24) != 0) return std::string(shot.name) + " has an alpha byte";
    }
    return test_support::golden_difference(
        frame, 480, 272, TALVOK_LOBBY_SCREENS_GOLDENS, TALVOK_LOBBY_SCREENS_ACTUALS, prefix + shot.name,
        [](const std::filesystem::path& path, const std::vector<u8>& rgb, int width, int height) {
          return write_png_rgb(path, rgb, width, height);
        });
  }

  PgfFont font_ = menu_page_font();
  std::vector<u32> picture_ = paused_game_picture();
  test_support::TempDir dir_;
  kelprun::Runtime runtime_{0x2000000};
};

TEST_F(LobbyScreensGolden, OnTheTestDisc) {
  runtime_.set_disc_image_path(dir_.write_file("disc.iso", test_support::disc_with_menu_packs()));
  set_menu_pictures_source(runtime_, "menu_bg_08");
  testing::internal::CaptureStdout();
  for (const Shot& shot : shots()) EXPECT_EQ(difference(shot, "disc_"), "") << shot.name;
  testing::internal::GetCapturedStdout();
}

TEST_F(LobbyScreensGolden, WithoutThePictures) {
  // Both sets are empty after SetUp. Marking them as loaded by hand makes the shots draw with
  // nothing in them.
  menu_picture_set().pictures_loaded = true;
  lobby_face_set().done = true;
  for (const Shot& shot : shots()) EXPECT_EQ(difference(shot, "bare_"), "") << shot.name;
}

TEST_F(LobbyScreensGolden, WithoutTheSystemFontNothingIsDrawnAndOutStaysAsItWas) {
  reset_canvas_text();
  menu_picture_set().pictures_loaded = true;
  for (const Shot& shot : shots()) {
    // Recognisable contents, so that a draw call which clears or resizes `out` before failing is
    // caught.
    std::vector<u32> out = {1, 2, 3};
    EXPECT_FALSE(shot.draw(picture_, out)) << shot.name;
    EXPECT_EQ(out, (std::vector<u32>{1, 2, 3})) << shot.name;
  }
}

}  // namespace
}  // namespace talvok
