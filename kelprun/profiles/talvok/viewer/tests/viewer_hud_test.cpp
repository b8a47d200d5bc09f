/*
 * Checks the text record that the viewer's on-screen display is drawn from. Each test sets the
 * shared viewer, camera, face or director state, asks for the record anew and compares its strings
 * and counts. The record is built from the state at the moment of the call, so a change shows in
 * the next one. A cast change takes precedence over the battle display, and without a battle the
 * record stays empty.
 */
#include <gtest/gtest.h>

#include "talvok/viewer/move_list.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_hud.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::kSlots;
constexpr u32 kFighter = 0x08C00000;

class ViewerHudTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    // Two slots are enough here. A slot left in use by another test would give the action text a
    // fighter to read.
    memory().zero(kSlots, 16);
    ViewerState& viewer = viewer_state();
    viewer.on = true;
    viewer.character = "abc";
    viewer_links().battle_active = [this] { return active_; };
    // Gives a name that differs from the code, so a mix-up of the two fields shows.
    viewer_links().fighter_display_name = [](const std::string& code) { return "Name " + code; };
  }
  void TearDown() override { viewer_testing::reset_viewer(); }
  static kelprun::GuestMemory& memory() { return viewer_testing::test_runtime().memory; }
  bool active_ = true;
};

TEST_F(ViewerHudTest, OffOrWithoutABattleTheRecordIsEmpty) {
  viewer_state().on = false;
  EXPECT_FALSE(viewer_hud_text().active);
  viewer_state().on = true;
  active_ = false;
  const ViewerHudText hud = viewer_hud_text();
  EXPECT_FALSE(hud.active);
  EXPECT_TRUE(hud.move_names.empty());
  EXPECT_EQ(hud.shot_line, "");
}

TEST_F(ViewerHudTest, ACastChangeShowsOnlyTheLoadingNames) {
  viewer_state().character2 = "def";
  // The battle is still active here, yet the pending leave alone switches the record to loading.
  viewer_state().leave_requested = true;
  const ViewerHudText hud = viewer_hud_text();
  EXPECT_TRUE(hud.loading);
  EXPECT_EQ(hud.loading_text, "Name abc and Name def");
  EXPECT_FALSE(hud.active);
  EXPECT_EQ(hud.name1, "");
}

TEST_F(ViewerHudTest, TheActiveRecord) {
  viewer_state().character_list = {"abc", "def"};
  viewer_state().list_index = 1;
  viewer_state().frame_count = 100;
  viewer_state().notice_text = "Preset 1 saved";
  // The end is exclusive: the notice shows at frame 100 and is gone at 101.
  viewer_state().notice_until = 101;
  viewer_state().free_camera = true;
  camera_marks().a_set = true;
  FaceSet& face = viewer_faces()[0];
  face.eye_sheets.resize(2);
  face.eye_sheets[1].name = "eye_half";
  // Only sheets with an address count as found, so two eye sheets give 1 and three mouth sheets
  // give 0.
  face.eye_sheets[1].addresses = {1};
  face.mouth_sheets.resize(3);
  // Expressions count from 1, so 2 names eye_sheets[1]. A number past the last sheet falls back to
  // the game's own.
  face.expression = 2;
  ViewerHudText hud = viewer_hud_text();
  EXPECT_TRUE(hud.active);
  EXPECT_EQ(hud.name1, "Name abc");
  EXPECT_EQ(hud.code1, "abc");
  EXPECT_EQ(hud.name2, "");
  EXPECT_EQ(hud.selected_name, "Name def");
  EXPECT_EQ(hud.list_size, 2u);
  EXPECT_EQ(hud.move_names.size(), viewer_move_list().size());
  EXPECT_EQ(hud.expression_name, "eye_half");
  EXPECT_EQ(hud.eye_sheets_found, 1u);
  EXPECT_EQ(hud.mouth_sheets_found, 0u);
  EXPECT_EQ(hud.notice, "Preset 1 saved");
  EXPECT_EQ(hud.shot_line, "SHOT  [ A set  ] B -  2.00 s -/=  Enter move  Shift+Enter shot  F9 rec");
  EXPECT_EQ(hud.action_text, "");  // no runtime
  EXPECT_EQ(hud.director_line, "");

  // With both marks set, Enter offers the glide between them instead of the move.
  camera_marks().b_set = true;
  viewer_state().frame_count = 101;
  face.expression = 3;  // beyond the sheets
  hud = viewer_hud_text();
  EXPECT_EQ(hud.notice, "");
  EXPECT_EQ(hud.expression_name, "game's own");
  EXPECT_NE(hud.shot_line.find("Enter glide"), std::string::npos);
}

TEST_F(ViewerHudTest, ActionText) {
  viewer_state().runtime = &viewer_testing::test_runtime();
  viewer_links().action_name = [](u32 action) { return action == 0x1A ? std::string("Dash") : std::string("?"); };
  EXPECT_EQ(viewer_hud_text().action_text, "");  // slot 0 not in use
  memory().store32(kSlots, 1);
  memory().store32(kSlots + 4, kFighter);
  // Action 0 reads as Standing without the name link, which would have answered with a question
  // mark.
  memory().store32(kFighter + 1512, 0);
  EXPECT_EQ(viewer_hud_text().action_text, "Standing");
  memory().store32(kFighter + 1512, 0x1A);
  EXPECT_EQ(viewer_hud_text().action_text, "Dash  (0x1A)");
}

TEST_F(ViewerHudTest, DirectorLine) {
  DirectorState& director = director_state();
  director.script_path = "/scenes/duel.txt";
  director.cues.resize(3);
  director.armed = true;
  // While the director is armed but not running the time stays at 0 s, whatever the frame count.
  viewer_state().frame_count = 500;
  EXPECT_EQ(viewer_hud_text().director_line, "duel.txt  0 s  cue 0/3  (waiting for the battle)");
  director.armed = false;
  director.running = true;
  // 500 - 380 is 120 frames, shown as 2 s at 60 frames a second.
  director.start_frame = 380;
  director.next_cue = 1;
  director.cue_text = "move 1 Idle";
  EXPECT_EQ(viewer_hud_text().director_line, "duel.txt  2 s  cue 1/3: move 1 Idle");
  director.next_cue = 3;
  EXPECT_EQ(viewer_hud_text().director_line, "duel.txt  2 s  cue 3/3  (ended)");
  // After the last cue the script counts as ended only when no glide is left. With 10 glide frames
  // to go, the cue text shows again.
  director.glide_frames = 10;
  EXPECT_EQ(viewer_hud_text().director_line, "duel.txt  2 s  cue 3/3: move 1 Idle");
}

}  // namespace
}  // namespace talvok
