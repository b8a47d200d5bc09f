// The replay menu's sections drawn as the loop draws them, with the disc's menu pictures made
// up for the tests and a system font built here, compared pixel for pixel with goldens a
// person has looked at; a screen drawn otherwise is left in the build folder.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/golden_picture.h"
#include "support/menu_disc.h"
#include "support/menu_screen_fixtures.h"
#include "support/pgf_builder.h"
#include "talvok/canvas/canvas_text.h"
#include "talvok/canvas/canvas_text_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/host_replay_menu/replay_menu.h"
#include "talvok/host_replay_menu/replay_menu_drawing.h"
#include "talvok/menu_pictures/menu_picture_set.h"
#include "talvok/menu_pictures/tim2_decode.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {
namespace {

using test_support::decoded_picture;
using test_support::menu_page_font;

using kelprun::i32;

// Names 0 and 2 are player 1's two fighters, 1 and 3 player 2's. Here player 1 brings la0 and tr0
// and is human in both slots, while player 2 has shn alone and "-" where a partner would stand.
// Tests change only the fields they are about.
ReplayListEntry versus(const std::string& recorded) {
  ReplayListEntry e;
  e.path = "/r/" + recorded + "_versus.qrnr";
  e.size = 48'211;
  e.recorded = recorded;
  e.mode_word = "versus";
  e.build = "tn-1.4";
  e.mode = 6;
  e.stage = 12;
  e.rate = 30;
  e.ticks = 2'745;
  e.present = {true, true, true, false};
  e.human = {true, false, true, false};
  // Player 1's second fighter is the first one's other form.
  e.fighter_names = {"la0", "shn", "tr0", "-"};
  e.playable = true;
  e.kind = "CPU_VERSUS";
  e.cpu_label = "Lv 5";
  return e;
}

class ReplayMenuScreens : public ::testing::Test {
 protected:
  // The text state, pictures, UI state, list and export calls are reached through free functions
  // and outlive a test, so each test puts them back first. The resets come before the font and
  // pictures are set, or they would undo them.
  void SetUp() override {
    reset_canvas_text();
    use_canvas_pgf_font(&font_);
    reset_menu_pictures();
    MenuPictureSet& set = menu_picture_set();
    set.pictures_loaded = true;
    set.banner_strip = decoded_picture(test_support::menu_bar_tim2());
    set.system_buttons = decoded_picture(test_support::button_sheet_tim2());
    set.selection_bar = decoded_picture(test_support::menu_mode_tim2());
    set.panels = decoded_picture(test_support::setup_window_tim2());
    set.background = decoded_picture(test_support::setup_background_tim2());
    replay_ui_state() = ReplayUiState{};
    replay_ui_state().card = parse_card_config("", false);
    listed_replays().clear();
    // Gives out a copy of progress_ as it stands at the call. The lambda holds this fixture's
    // address, so TearDown has to drop it before the fixture goes.
    replay_export_calls().progress = [this] { return progress_; };
  }
  void TearDown() override {
    reset_menu_pictures();
    reset_canvas_text();
    replay_export_calls() = ReplayExportCalls{};
  }
  // Replaces the section stack, draws it on a new canvas and returns golden_difference's report,
  // which the tests expect to be empty. Choices and messages stay as the test set them, so a test
  // changes one field and calls this again.
  std::string shown(const std::vector<i32>& stack, const std::string& name) {
    replay_ui_state().section_stack = stack;
    Canvas canvas;
    draw_replay_sections(canvas);
    const std::vector<u32> frame(canvas.pixels.begin(), canvas.pixels.end());
    return test_support::golden_difference(
        frame, Canvas::kWidth, Canvas::kHeight, TALVOK_REPLAY_SCREENS_GOLDENS, TALVOK_REPLAY_SCREENS_ACTUALS, name,
        [](const std::filesystem::path& path, const std::vector<u8>& rgb, int width, int height) {
          return write_png_rgb(path, rgb, width, height);
        });
  }

  PgfFont font_ = menu_page_font();
  ExportProgress progress_;
};

TEST_F(ReplayMenuScreens, TheCardsEntriesAndAMessageOverThem) {
  EXPECT_EQ(shown({kSectionEntries}, "sections.png"), "");
  replay_ui_state().entry_choice = 1;
  replay_ui_state().message_title = "ビデオ";
  replay_ui_state().message_text = "ビデオを開けませんでした。";
  replay_ui_state().message_detail = "/r/exports/a.mp4";
  EXPECT_EQ(shown({kSectionEntries, kSectionMessage}, "message.png"), "");
}

TEST_F(ReplayMenuScreens, TheListWithEachKindOfDetails) {
  ReplayListEntry won = versus("2026-12-03 21:05:33");
  won.winner = 0;
  // Only a path and an error, as for a file that can't be read; the other fields keep their
  // defaults.
  ReplayListEntry broken;
  broken.path = "/r/broken.qrnr";
  broken.error = "is not a replay";
  ReplayListEntry other_rate = versus("2026-12-01 08:00:00");
  other_rate.playable = false;
  other_rate.rate = 60;
  other_rate.unplayable_note = "60 Hz で記録されています";
  ReplayListEntry ranked = versus("2026-11-30 23:59:00");
  ranked.kind = "ONLINE_RANKED";
  ranked.cpu_label.clear();
  ranked.side_ranks = {"CAPTAIN", "ACADEMY"};
  ranked.present = {true, true, false, true};
  ranked.fighter_names = {"zth", "trl", "-", "vlr"};  // a second fighter of another kind: "& "
  // The order matters below: choices 1, 2 and 3 pick the unreadable, the other-rate and the ranked
  // entry, after a first picture taken with a fresh state's choice.
  listed_replays() = {won, broken, other_rate, ranked};
  EXPECT_EQ(shown({kSectionEntries, kSectionReplays}, "list_winner.png"), "");
  replay_ui_state().replay_choice = 1;
  EXPECT_EQ(shown({kSectionEntries, kSectionReplays}, "list_unreadable.png"), "");
  replay_ui_state().replay_choice = 2;
  EXPECT_EQ(shown({kSectionEntries, kSectionReplays}, "list_unplayable.png"), "");
  replay_ui_state().replay_choice = 3;
  EXPECT_EQ(shown({kSectionEntries, kSectionReplays}, "list_ranked.png"), "");
  // The choice was last set to 3, so this draw also covers a selection with no entry behind it.
  listed_replays().clear();
  EXPECT_EQ(shown({kSectionEntries, kSectionReplays}, "list_empty.png"), "");
}

// The arrow needs two forms of one fighter and holds both ways round, but only tr0 in second place
// adds its own name in brackets. The other pairs here, even trl with itself, get "& ".
TEST(ReplayDetailsText, ASecondFighterIsTheOtherFormOrAPartner) {
  EXPECT_EQ(second_fighter_line("la0", "tr0"), "→ Laixoa (Trailirex)");
  EXPECT_EQ(second_fighter_line("tr0", "la0"), "→ Laixoa");
  EXPECT_EQ(second_fighter_line("zth", "vlr"), "& Vealr");
  EXPECT_EQ(second_fighter_line("trl", "trl"), "& Treleion") << "no other form: the same fighter twice";
  EXPECT_EQ(second_fighter_line("qqq", "zzz"), "& ZZZ") << "codes outside the roster upper-cased";
}

TEST_F(ReplayMenuScreens, TheListScrollsToKeepTheSelectionInNineRows) {
  for (int i = 0; i < 12; ++i) listed_replays().push_back(versus("2026-12-" + std::to_string(10 + i) + " 10:00:00"));
  ReplayUiState& state = replay_ui_state();
  // Each pair is a choice and the first row expected after it, and each step starts from the row
  // the last one left. With nine rows, choice 9 needs 9 - 8 = 1; 5 already lies within 1 to 9, so
  // nothing moves; 0 and 2 lie above the window and become its top; 11 gives 11 - 8 = 3.
  const std::pair<i32, i32> steps[] = {{9, 1}, {5, 1}, {0, 0}, {11, 3}, {2, 2}};
  for (const auto& [choice, first] : steps) {
    state.replay_choice = choice;
    Canvas canvas;
    state.section_stack = {kSectionReplays};
    draw_replay_sections(canvas);
    EXPECT_EQ(state.first_replay_row, first) << choice;
  }
  state.replay_choice = 9;
  state.first_replay_row = 0;
  EXPECT_EQ(shown({kSectionReplays}, "list_scrolled.png"), "");
}

TEST_F(ReplayMenuScreens, VideosInSixRows) {
  ReplayUiState& state = replay_ui_state();
  // Six videos just fit, so choosing the last leaves the first row at 0; with seven, choice 6
  // moves it to 6 - 5 = 1.
  for (int count : {6, 7}) {
    state.videos.clear();
    for (int i = 0; i < count; ++i) state.videos.push_back({"/r/exports/match_" + std::to_string(i) + ".mp4", 1'500'000 * i, ""});
    state.video_choice = count - 1;
    state.first_video_row = 0;
    Canvas canvas;
    state.section_stack = {kSectionVideos};
    draw_replay_sections(canvas);
    EXPECT_EQ(state.first_video_row, count - 6) << count;
  }
  EXPECT_EQ(shown({kSectionVideos}, "videos.png"), "");
  state.videos.clear();
  EXPECT_EQ(shown({kSectionVideos}, "videos_empty.png"), "");
}

// The dialog panel's rows: where the dimmed black gives way to the panel on column 100.
std::pair<int, int> panel_rows(const Canvas& canvas) {
  int top = -1;
  int bottom = -1;
  // Keeps the first and last rows that are not opaque black, so black rows between them count as
  // panel; the bottom 40 rows are left out. If no row differs both stay -1, and the caller's
  // bottom - top + 1 gives a height of 1, which fails its check.
  for (int y = 0; y < Canvas::kHeight - 40; ++y) {
    const u32 p = canvas.pixels[y * Canvas::kWidth + 100];
    if (p != 0xFF000000u) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  return {top, bottom};
}

TEST_F(ReplayMenuScreens, AWideLineBreaksIntoSmallLinesInATallerQuestion) {
  ReplayUiState& state = replay_ui_state();
  state.message_title = "削除";
  std::string wide;
  while (text_width(wide) < 600) wide += "word ";
  state.message_text = "このリプレイを削除しますか?\n" + wide;
  state.dialog_choice = 1;
  // panel_rows knows the panel only by its colour, so the background and panel pictures are taken
  // away to leave plain black around it. The golden below is drawn without them too.
  menu_picture_set().background = MenuPicture{};
  menu_picture_set().panels = MenuPicture{};
  Canvas canvas;
  state.section_stack = {kSectionQuestion};
  draw_replay_sections(canvas);
  const auto [top, bottom] = panel_rows(canvas);
  EXPECT_GE(bottom - top + 1, 120);
  EXPECT_EQ(shown({kSectionQuestion}, "question_wide.png"), "");
}

TEST_F(ReplayMenuScreens, TheExportsBarAndPercent) {
  struct Case {
    double fraction;
    int bar;
    int percent;
  };
  // The bar stops at its full width of 292 while the percent runs on to 1000, so 1.3 gives 292 and
  // 130. Not-a-number and infinity give 0 for both. The limits have to come before the conversion,
  // since turning a double as large as 1e300 into an int is undefined.
  const Case cases[] = {{0.5, 146, 50},
                        {1.3, 292, 130},
                        {-0.2, 0, 0},
                        {std::nan(""), 0, 0},
                        {std::numeric_limits<double>::infinity(), 0, 0},
                        {1e300, 292, 1000}};
  for (const Case& c : cases) {
    EXPECT_EQ(export_bar_width(c.fraction), c.bar) << c.fraction;
    EXPECT_EQ(export_percent(c.fraction), c.percent) << c.fraction;
  }
  progress_.running = true;
  progress_.progress = 1.3;
  progress_.name = "2026-12-03_versus_ren-vs-kazu.mp4";
  progress_.status = "encoding";
  replay_ui_state().replay_choice = 0;
  listed_replays() = {versus("2026-12-03 21:05:33")};
  EXPECT_EQ(shown({kSectionEntries, kSectionReplays, kSectionExport}, "export.png"), "");
}

}  // namespace
}  // namespace talvok
