// The developer menu's pages: which rows the main page has, its status rules in their order, the
// sub-pages' values and the selected recording's correction.
#include "talvok/menu_pages/training_menu_pages.h"

#include <gtest/gtest.h>

#include <functional>

namespace talvok {
namespace {

// The state is taken by reference because a build also corrects it, such as a track or recording
// index past its list; the tests read those back. Each call starts from an empty page.
MenuPage built(TrainingMenuState& state) {
  MenuPage page;
  build_training_menu_page(state, page);
  return page;
}

// Turns a row identifier into its place in the current list, -1 when the list lacks it. The two
// differ: without the training entry, Close is identifier 13 but sits at index 12. MainValues uses
// the result as an index, so its cases need identifiers that are in the list.
int row_of(const TrainingMenuState& state, int id) {
  for (std::size_t i = 0; i < state.rows.size(); ++i) {
    if (state.rows[i] == id) return static_cast<int>(i);
  }
  return -1;
}

TEST(TrainingMenuPages, TheTrainingEntryIsThereOnlyInATrainingBattle) {
  TrainingMenuState state;
  state.rows = training_menu_rows(false);
  MenuPage page = built(state);
  ASSERT_EQ(page.row_labels.size(), 13u);
  EXPECT_EQ(page.row_labels[11], "BGM Jukebox...");
  EXPECT_EQ(page.row_labels[12], "Close");
  EXPECT_EQ(training_menu_row_count(state), 13);

  state.rows = training_menu_rows(true);
  page = built(state);
  ASSERT_EQ(page.row_labels.size(), 14u);
  // The training entry goes in before Close, which moves from index 12 to 13; the rows above keep
  // their places.
  EXPECT_EQ(page.row_labels[12], "Training...");
  EXPECT_EQ(page.row_values[12], "");

  // Identifiers outside 0 to 13 give no row.
  state.rows = {0, 14, -1, 13};
  page = built(state);
  // Four identifiers give two rows, in the list's order: 14 and -1 are dropped without leaving a
  // gap.
  EXPECT_EQ(page.row_labels, (std::vector<std::string>{"Render scale", "Close"}));
  EXPECT_EQ(page.title, "Settings");
  EXPECT_EQ(page.visible_rows, 17);
  EXPECT_EQ(page.canvas_page.header, "設定");
  EXPECT_EQ(page.canvas_page.hints.back().label, "Close");
  // The rows of this menu are in the page itself; its canvas page carries the header and the hints
  // but no row labels.
  EXPECT_TRUE(page.canvas_page.row_labels.empty());
}

TEST(TrainingMenuPages, MainValues) {
  struct Case {
    const char* name;
    // Changes only what the case is about, so a case with an empty body pins the text of the
    // default settings.
    std::function<void(TrainingMenuState&)> set;
    int id;
    const char* value;
  };
  // In-between at frame rate 60 has three texts: a game already at 60 Hz does not need it, the
  // software renderer leaves it off, and Vulkan shows the delay. The last depends on the renderer
  // that is running (active_renderer), not on the one chosen in the settings.
  const Case cases[] = {
      {"render scale", [](TrainingMenuState& s) { s.settings.render_scale = 2; }, kRenderScaleRow, "2x  (960x544)"},
      {"filter", [](TrainingMenuState& s) { s.settings.texture_filter = 2; }, kTextureFilterRow, "Game setting"},
      {"renderer", [](TrainingMenuState& s) { s.settings.renderer = 1; }, kRendererRow, "Vulkan"},
      {"60 Hz mode", [](TrainingMenuState& s) { s.facts.sixty_hz_active = true; s.settings.frame_rate = 60; },
       kInBetweenRow, "Not needed (game at 60 Hz)"},
      {"in-between on software", [](TrainingMenuState& s) { s.settings.frame_rate = 60; }, kInBetweenRow,
       "On (Vulkan only: off now)"},
      {"in-between on Vulkan", [](TrainingMenuState& s) { s.settings.frame_rate = 60; s.facts.active_renderer = 1; },
       kInBetweenRow, "On (17 ms later)"},
      {"in-between off", [](TrainingMenuState&) {}, kInBetweenRow, "Off"},
      {"rounds", [](TrainingMenuState& s) { s.settings.rounds_to_win = 3; }, kRoundsToWinRow, "First to 3 (host)"},
      {"game's rounds", [](TrainingMenuState&) {}, kRoundsToWinRow, "Game's own (1 or 3)"},
      {"set", [](TrainingMenuState& s) { s.settings.offline_set_format = 5; }, kOfflineSetRow, "First to 5"},
      {"single match", [](TrainingMenuState& s) { s.settings.offline_set_format = 1; }, kOfflineSetRow,
       "Single match"},
      {"cpu", [](TrainingMenuState& s) {
         s.settings.cpu_difficulty = 4;
         // The tier's name comes from this callback and the number reaches it unchanged, so
         // difficulty 4 must read "TIER4".
         s.training.ai_tier_name = [](int tier) { return "TIER" + std::to_string(tier); };
       }, kCpuDifficultyRow, "TIER4"},
      {"game's cpu", [](TrainingMenuState&) {}, kCpuDifficultyRow, "Game's own"},
      {"ghosts", [](TrainingMenuState& s) { s.settings.ghost_sparring = true; s.training.ghost_count = 3; },
       kGhostSparringRow, "On (3 ghosts)"},
      {"pack", [](TrainingMenuState& s) {
         s.settings.bgm_pack = "rock";
         // The row shows the title the callback gives for the pack, not the stored name "rock".
         s.facts.pack_title = [](const std::string& p) { return p + " (title)"; };
       }, kJukeboxEntryRow, "rock (title)"},
  };
  for (const Case& c : cases) {
    TrainingMenuState state;
    // The longer list, with the training entry, so that the identifiers of the cases can be found
    // in it.
    state.rows = training_menu_rows(true);
    c.set(state);
    const MenuPage page = built(state);
    EXPECT_EQ(page.row_values[static_cast<std::size_t>(row_of(state, c.id))], c.value) << c.name;
  }
}

TEST(TrainingMenuPages, StatusRulesApplyInOrderTheLastWins) {
  // The text left when no other rule holds.
  const std::string paused =
      "Game paused. Changes take effect when it resumes, and are saved. F11 also switches fullscreen.";
  // Follows from frame rate 60 alone: it shows on the render scale row too, and with the software
  // renderer running.
  const std::string in_between =
      "On: a picture is drawn between every two of the game's frames. The game's speed and tick rate are not changed; "
      "each picture is on the screen 17 ms later. Vulkan renderer only.";
  // Shown when the chosen renderer is not the running one, here the default choice while Vulkan
  // runs.
  const std::string next_start = "The renderer changes the next time the game is started.";
  // Takes the place of the text above when Vulkan is chosen but not available, though the choice
  // differs from the running renderer there too.
  const std::string no_vulkan =
      "Vulkan is not in this build: it is saved as the choice, and the software renderer is used.";
  // Belongs to one row and shows only while that row is selected.
  const std::string skip =
      "From the next start: straight to the main menu, without the notice, the logos and the title screen (the "
      "Cindervault title too).";
  struct Case {
    const char* name;
    std::function<void(TrainingMenuState&)> set;
    int current_id;
    std::string status;
  };
  // The cases that make two rules hold at once fix the order: the renderer's text beats that of
  // frame rate 60, the selected row's text beats the renderer's, and a failed save beats the
  // row's. A new rule's place among these decides which text the player sees.
  const Case cases[] = {
      {"nothing holds", [](TrainingMenuState&) {}, kRenderScaleRow, paused},
      {"frame rate 60", [](TrainingMenuState& s) { s.settings.frame_rate = 60; }, kRenderScaleRow, in_between},
      {"software chosen while Vulkan runs", [](TrainingMenuState& s) { s.facts.active_renderer = 1; },
       kFullscreenRow, next_start},
      {"the renderer rule beats frame rate 60",
       [](TrainingMenuState& s) { s.settings.frame_rate = 60; s.facts.active_renderer = 1; }, kRenderScaleRow,
       next_start},
      {"Vulkan chosen, not built", [](TrainingMenuState& s) { s.settings.renderer = 1; s.facts.vulkan_available = false; },
       kRendererRow, no_vulkan},
      {"the row beats the renderer", [](TrainingMenuState& s) { s.facts.active_renderer = 1; }, kSkipIntroRow, skip},
      {"rounds", [](TrainingMenuState&) {}, kRoundsToWinRow,
       "Versus and arcade. 1 to 5 replace the game's Free Battle Rounds (1 or 3) from the next match. Keep that game "
       "option on 3: on 1 the game ends the match at the first win."},
      {"set", [](TrainingMenuState&) {}, kOfflineSetRow,
       "Versus off line (the CPU or player 2): match wins counted across rematches, the score at the top. Leaving "
       "versus ends the set."},
      {"game's cpu", [](TrainingMenuState&) {}, kCpuDifficultyRow,
       "The game's own CPU (its Free Battle Difficulty). Every battle against the CPU; never online or in replays."},
      {"cpu 3", [](TrainingMenuState& s) { s.settings.cpu_difficulty = 3; }, kCpuDifficultyRow,
       "The host plays the CPU: short strings (EASY), specials and sidesteps (NORMAL), spirit arts and power up "
       "(HARD). Never online."},
      {"cpu 4", [](TrainingMenuState& s) { s.settings.cpu_difficulty = 4; }, kCpuDifficultyRow,
       "The host plays the CPU: confirmed combos, sidesteps, punishes, frame traps, Ruzi Burst, power up, tag "
       "switches. Never online or in replays."},
      {"ghosts", [](TrainingMenuState&) {}, kGhostSparringRow,
       "TOURNAMENT and VELDRANOX play your ghosts (ghosts/*.ghost) in neutral now and then. Record them on the "
       "Training page."},
      {"not saved", [](TrainingMenuState& s) { s.save_failure = "could not write /ro/talvok-settings.cfg"; },
       kSkipIntroRow, "Not saved: could not write /ro/talvok-settings.cfg"},
  };
  for (const Case& c : cases) {
    TrainingMenuState state;
    state.rows = training_menu_rows(false);
    c.set(state);
    // The state keeps the selected row as an index into the rows, so the identifier is looked up
    // only after the list is set.
    state.row = row_of(state, c.current_id);
    EXPECT_EQ(built(state).status_line, c.status) << c.name;
  }
}

TEST(TrainingMenuPages, GraphicsAndJukeboxSubPages) {
  TrainingMenuState state;
  state.graphics_page = true;
  state.settings.graphics_msaa = 4;
  state.settings.graphics_sharpen = 0;
  state.settings.graphics_bloom = 35;
  MenuPage page = built(state);
  EXPECT_EQ(page.title, "Graphics");
  ASSERT_EQ(page.row_values.size(), 10u);
  // Multisampling reads as a factor and the other effects as plain numbers; 0 reads "Off" for
  // both, as the second build shows for this row.
  EXPECT_EQ(page.row_values[8], "4x");
  EXPECT_EQ(page.row_values[4], "Off");
  EXPECT_EQ(page.row_values[5], "35");
  EXPECT_EQ(page.status_line, "Shown at once, and saved.");
  EXPECT_EQ(page.subtitle, "software renderer");
  // A sub-page closes to the menu, so its last hint is "Back" where the main page has "Close".
  EXPECT_EQ(page.canvas_page.hints.back().label, "Back");
  state.settings.graphics_msaa = 0;
  // A failed save replaces the status line on the sub-pages as well.
  state.save_failure = "could not write x";
  page = built(state);
  EXPECT_EQ(page.row_values[8], "Off");
  EXPECT_EQ(page.status_line, "Not saved: could not write x");

  TrainingMenuState music;
  music.bgm_page = true;
  music.settings.bgm_pack = "rock";
  // "ORIGINAL" stands in the list of names but is not counted as installed, so two names give "1
  // pack(s) installed".
  music.pack_names = {"ORIGINAL", "rock"};
  music.pack_tracks = {"one", "two"};
  // Past the two tracks: the build brings it back to the last, index 1, and writes that into the
  // state.
  music.track = 7;
  // An index of 0 or more means a track is being previewed, and the row offers to stop it; -1
  // means none.
  music.training.preview_index = 1;
  page = built(music);
  EXPECT_EQ(music.track, 1);
  EXPECT_EQ(page.row_values[5], "two");
  EXPECT_EQ(page.row_values[1], "Pack's tracks");
  EXPECT_EQ(page.row_labels[6], "Stop the preview");
  EXPECT_EQ(page.subtitle, "1 pack(s) installed");
  EXPECT_EQ(page.visible_rows, 17);
  // The pack's name stays "rock", so the texts "(no pack)" and "Game's own" do not come from the
  // name being empty. The track index goes back to 0.
  music.pack_tracks.clear();
  music.training.preview_index = -1;
  page = built(music);
  EXPECT_EQ(music.track, 0);
  EXPECT_EQ(page.row_values[5], "(no pack)");
  EXPECT_EQ(page.row_values[1], "Game's own");
  EXPECT_EQ(page.row_labels[6], "Preview the track");
}

TEST(TrainingMenuPages, TrainingPageAndTheSelectedRecording) {
  TrainingMenuState state;
  state.training_page = true;
  state.recordings = {"recording-1", "recording-2"};
  // Past the two recordings: corrected to index 1, shown counting from one as "(2 of 2)".
  state.recording = 5;
  // The speed is kept in tenths, so 7 reads "0.7x".
  state.switches.time_scale = 7;
  state.switches.frame_meter = true;
  state.training.recorder_status = "recording 120 frames";
  // Mode 2 is the ghosts' one, and its text takes in the ghost count.
  state.training.dummy_ai = 2;
  state.training.ghost_count = 4;
  MenuPage page = built(state);
  ASSERT_EQ(page.row_values.size(), 14u);
  EXPECT_EQ(page.row_values[5], "recording-2  (2 of 2)");
  EXPECT_EQ(state.recording, 1);
  EXPECT_EQ(page.row_values[2], "0.7x");
  EXPECT_EQ(page.row_values[0], "On");
  EXPECT_EQ(page.row_labels[4], "Stop recording");
  EXPECT_EQ(page.row_values[10], "Ghosts (4)");
  EXPECT_EQ(page.subtitle, "recording 120 frames");
  // More rows are visible here than the 17 of the main and jukebox pages.
  EXPECT_EQ(page.visible_rows, 23);
  EXPECT_EQ(page.canvas_page.header, "トレーニング");
  EXPECT_EQ(page.notes.size(), 6u);

  state.recordings.clear();
  state.recording = 3;
  // Back to the defaults, so the recorder is idle and the dummy's mode is off for the second
  // build.
  state.training = {};
  page = built(state);
  EXPECT_EQ(page.row_values[5], "(none yet)");
  // Unlike the jukebox's track, which an empty list sets to 0.
  EXPECT_EQ(state.recording, 3);  // kept while there is none
  EXPECT_EQ(page.row_labels[4], "Record player 1");
  EXPECT_EQ(page.row_values[10], "Off");
  EXPECT_EQ(page.row_labels[11], "Record a ghost");
  EXPECT_EQ(page.subtitle, "idle");
}

TEST(TrainingMenuPages, ScaleAndSpeedTexts) {
  EXPECT_EQ(render_scale_label(1), "1x  (480x272)");
  // Both sides are multiplied by the scale: 480 * 8 = 3840 and 272 * 8 = 2176.
  EXPECT_EQ(render_scale_label(8), "8x  (3840x2176)");
  // Whole tenths on both sides of 1.0: 15 splits into 1 and 5, and 7 keeps its leading zero.
  const std::pair<int, const char*> speeds[] = {{10, "1.0x"}, {7, "0.7x"}, {1, "0.1x"}, {15, "1.5x"}};
  for (const auto& [tenths, text] : speeds) EXPECT_EQ(time_scale_text(tenths), text);
  EXPECT_EQ(value_or_off_text(0), "Off");
  EXPECT_EQ(value_or_off_text(30), "30");
}

}  // namespace
}  // namespace talvok
