// The replay UI's set-up: the reset, the card file, the developer switches with the scripted
// keys' pacing, the log line, the menu pictures' source, and the UI shots.
#include "talvok/replay_menu/replay_ui_state.h"

#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "support/png_reader.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/menu_pictures/menu_picture_set.h"

namespace talvok {
namespace {

class ReplayUiStateTest : public ::testing::Test {
 protected:
  // The UI state and the menu pictures both keep a pointer to the fixture's runtime, which goes
  // away after the test, so both are reset.
  void TearDown() override {
    replay_ui_state() = ReplayUiState{};
    reset_menu_pictures();
  }
  // Only what is printed during the set-up is captured, so the returned text can be compared as
  // the whole log.
  std::string init(const std::filesystem::path& card_file) {
    ::testing::internal::CaptureStdout();
    init_replay_ui(runtime_, card_file);
    return ::testing::internal::GetCapturedStdout();
  }

  test_support::TempDir dir_;
  test_support::ScopedEnvironment env_;
  kelprun::Runtime runtime_{0x2000000};
};

TEST_F(ReplayUiStateTest, SetUpWithoutAFileResetsTheRecordAndLogsTheDefaultCard) {
  // A null value takes the variable away, so switches set in the shell that runs the tests can't
  // leak into the defaults.
  env_.set("TALVOK_DEV_REPLAY_UI_KEYS", nullptr).set("TALVOK_DEV_REPLAY_SHOTS", nullptr).set("TALVOK_DEV_REPLAY_UI", nullptr);
  // Two fields are dirtied first: the set-up must start from a fresh record, not just fill in what
  // it reads.
  replay_ui_state().menu_done = true;
  replay_ui_state().section_stack = {0, 1};
  EXPECT_EQ(init(dir_.path() / "talvok-card.cfg"), "[replay ui] card \"REPLAYS\" with 2 entries\n");
  const ReplayUiState& state = replay_ui_state();
  EXPECT_EQ(state.runtime, &runtime_);
  EXPECT_FALSE(state.menu_done);
  EXPECT_TRUE(state.section_stack.empty());
  EXPECT_TRUE(state.scripted_keys.empty());
  EXPECT_TRUE(state.shots_folder.empty());
  EXPECT_FALSE(state.open_request);
  EXPECT_EQ(state.accent, 0x7090E0FFu);
  EXPECT_EQ(state.accent2, 0x3040A0E0u);
  EXPECT_EQ(menu_picture_set().runtime, &runtime_);
  EXPECT_EQ(menu_picture_set().background_name, "menu_bg_08");
  EXPECT_EQ(next_scripted_key(), 0u);
}

TEST_F(ReplayUiStateTest, TheCardFileAndTheSwitchesAreRead) {
  env_.set("TALVOK_DEV_REPLAY_UI_KEYS", "X,,W,ST")
      .set("TALVOK_DEV_REPLAY_SHOTS", (dir_.path() / "shots").c_str())
      .set("TALVOK_DEV_REPLAY_UI", "1");
  // The one entry line replaces the two default entries instead of adding to them.
  const auto card = dir_.write_file("talvok-card.cfg", "english WATCH\npicture menu_bg_05\nentry replay_data 観る\n");
  EXPECT_EQ(init(card), "[replay ui] card \"WATCH\" with 1 entries\n");
  const ReplayUiState& state = replay_ui_state();
  EXPECT_EQ(card_look().english, "WATCH");
  EXPECT_EQ(menu_picture_set().background_name, "menu_bg_05");
  EXPECT_EQ(state.shots_folder, dir_.path() / "shots");
  EXPECT_TRUE(state.open_request);

  std::vector<std::pair<int, u32>> handed;
  // One word is handed out on every fourth poll and 0 on the others. The empty token between the
  // commas takes no turn, so X, W and ST come at polls 4, 8 and 12, and poll 16 finds nothing.
  for (int poll = 1; poll <= 16; ++poll) {
    if (const u32 word = next_scripted_key()) handed.emplace_back(poll, word);
  }
  const std::vector<std::pair<int, u32>> expected{{4, 0x20u}, {8, kScriptedWait}, {12, 0x400u}};
  EXPECT_EQ(handed, expected);
  EXPECT_TRUE(state.scripted_keys.empty());
}

TEST_F(ReplayUiStateTest, ScriptedKeyTokensAreComparedExactly) {
  struct Case {
    const char* text;
    std::deque<u32> words;
  };
  // A token must match whole, in capitals and without spaces: S, ST and SE are three keys, while
  // START is none. What does not match is dropped without an error.
  const Case cases[] = {
      {"U,D,L,R,O,X,S,T,ST,SE,W", {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, 0x40, 0x80, 0x400, 0x800, kScriptedWait}},
      {"x, X,X ,START,SEL", {}},
      {",,,", {}},
      {"", {}},
      {"SE,", {0x800}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_scripted_keys(c.text), c.words) << c.text;
}

TEST_F(ReplayUiStateTest, OnlyAOneOpensTheMenuAtOnce) {
  // The switch goes by its first character: 10 opens the menu, while 0, yes and an empty value do
  // not.
  for (const char* value : {"0", "", "yes", "10"}) {
    env_.set("TALVOK_DEV_REPLAY_UI", value);
    init(dir_.path() / "none.cfg");
    EXPECT_EQ(replay_ui_state().open_request, value[0] == '1') << value;
  }
}

TEST_F(ReplayUiStateTest, UiShotsAreNumberedRgbPicturesInANewFolder) {
  env_.set("TALVOK_DEV_REPLAY_SHOTS", nullptr).set("TALVOK_DEV_REPLAY_UI_KEYS", nullptr);
  init(dir_.path() / "none.cfg");
  Canvas canvas;
  // Without a folder a shot is neither written nor counted.
  write_ui_shot(canvas, "1");
  EXPECT_EQ(replay_ui_state().shot_count, 0u);
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));

  replay_ui_state().shots_folder = dir_.path() / "deep" / "shots";
  // Red is in bits 16 to 23 here, and alpha is dropped without blending, so 0x80A0B0C0 comes out
  // as A0 B0 C0. Checking the first and last pixels would show rows that are shifted or upside
  // down.
  canvas.pixels[0] = 0xFF102030;
  canvas.pixels[Canvas::kPixels - 1] = 0x80A0B0C0;
  write_ui_shot(canvas, "1");
  write_ui_shot(canvas, "pause");
  EXPECT_EQ(replay_ui_state().shot_count, 2u);
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "deep" / "shots" / "ui_0001_pause.png"));
  const auto picture = test_support::read_png(dir_.path() / "deep" / "shots" / "ui_0000_1.png");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 480);
  EXPECT_EQ(picture->height, 272);
  EXPECT_EQ(picture->channels, 3);
  EXPECT_EQ(std::vector<u8>(picture->pixels.begin(), picture->pixels.begin() + 3), (std::vector<u8>{0x10, 0x20, 0x30}));
  EXPECT_EQ(std::vector<u8>(picture->pixels.end() - 3, picture->pixels.end()), (std::vector<u8>{0xA0, 0xB0, 0xC0}));
}

}  // namespace
}  // namespace talvok
