/*
 * Drives the viewer's key table without a window or a real keyboard. The fixture replaces the key
 * and recording links with lambdas over its own fields, and frame() plays one frame: it sets the
 * held keys, advances the frame counter and runs handle_viewer_keys(). The tests then read the
 * global viewer records, the notices and the small config files written into a temporary folder.
 * Those records outlive a test, so they are reset before and after it. A press counts on the
 * change from up to down, which is why many tests play an empty frame between two presses of the
 * same key.
 */
#include <gtest/gtest.h>

#include <set>

#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/viewer_files.h"
#include "talvok/viewer/viewer_keys.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::TempFolder;

class ViewerKeysTest : public testing::Test {
 protected:
  // The reset must come first, as it also replaces the links; hooks or state set before it would
  // be lost. Both lambdas read the fixture's fields at the time of the call, so a test can change
  // held_ or status_ later and the next frame sees it.
  void SetUp() override {
    viewer_testing::reset_viewer();
    viewer_state().on = true;
    viewer_state().program_folder = folder_.path();
    viewer_state().presets_path = folder_.path() / "viewer-presets.cfg";
    viewer_state().character = "abc";
    viewer_links().host_key_down = [this](int key) { return held_.count(key) != 0; };
    viewer_links().live_recording_status = [this] { return status_; };
  }
  void TearDown() override { viewer_testing::reset_viewer(); }

  // One frame of the key table with these keys held.
  std::string frame(std::set<int> held) {
    // Replaces the whole set, so a key left out of this call is released in this frame.
    held_ = std::move(held);
    // Advanced before the keys are handled: a scripted key meant for the coming frame has to be
    // entered under frame_count + 1.
    ++viewer_state().frame_count;
    testing::internal::CaptureStdout();
    handle_viewer_keys();
    return testing::internal::GetCapturedStdout();
  }

  std::set<int> held_;
  LiveRecordingStatus status_;
  TempFolder folder_{"keys"};
};

TEST_F(ViewerKeysTest, BothGlideKeysInOneFrameLengthen) {
  // 0xBD is the - key and 0xBB the = key. Pressed together they do not cancel out; the longer
  // glide wins and is written to the file at once.
  frame({0xBD, 0xBB});
  EXPECT_EQ(camera_marks().glide_seconds, 2.25f);
  EXPECT_EQ(viewer_state().notice_text, "Glide 2.25 s");
  EXPECT_EQ(read_text_file(folder_.path() / "viewer-shot.cfg"),
            "# The model viewer's camera marks ([ and ]) and glide length (- and =).\nseconds 2.25\n");
  // The empty frame lets go of the key, otherwise the twenty frames would count as one press.
  // Shortening stops at 0.25 s and does not reach zero.
  for (int i = 0; i < 20; ++i) {
    frame({});
    frame({0xBD});
  }
  EXPECT_EQ(camera_marks().glide_seconds, 0.25f);
  // From 0.25 s to the upper limit is 29.75 s, so 130 presses get there if a press adds about 0.23
  // s or more. The value then stays at exactly 30.
  for (int i = 0; i < 130; ++i) {
    frame({});
    frame({0xBB});
  }
  EXPECT_EQ(camera_marks().glide_seconds, 30.0f);
}

TEST_F(ViewerKeysTest, AHeldKeyCountsOnceAndAScriptedKeyLeavesTheKeyState) {
  frame({'S'});
  frame({'S'});
  EXPECT_EQ(viewer_state().move_index, 1);
  frame({});
  frame({'S'});
  EXPECT_EQ(viewer_state().move_index, 2);
  // Scripted at the next frame while the key is still held: it counts, and the held key's
  // state stays as it was (no second edge when the key is let go and pressed again).
  viewer_state().scripted_keys = {{viewer_state().frame_count + 1, 'S'}};
  frame({'S'});
  EXPECT_EQ(viewer_state().move_index, 3);
  EXPECT_EQ(viewer_state().viewer_key_state['S'], 1);
  // S is let go and W goes down in the same frame; only the new press acts, taking the index from
  // 3 back to 2.
  frame({'W'});
  EXPECT_EQ(viewer_state().move_index, 2);
}

TEST_F(ViewerKeysTest, KeysInOneFrameActInTableOrder) {
  // S moves to the next entry before Enter (0x0D) starts playing, so the move that plays is number
  // 1 and not number 0.
  frame({'S', 0x0D});
  EXPECT_EQ(viewer_state().move_index, 1);
  EXPECT_TRUE(viewer_state().move_playing);
  // W from the first move wraps to the last.
  viewer_state().move_index = 0;
  frame({'W'});
  // Index 17 is the last one, so the table being walked has 18 moves.
  EXPECT_EQ(viewer_state().move_index, 17);
}

TEST_F(ViewerKeysTest, EnterGlidesOnlyWithTheFreeCameraAndBothMarks) {
  viewer_state().free_camera = true;
  camera_marks().a_set = true;
  // With only mark A set there is nothing to glide to, and Enter falls back to playing the move.
  frame({0x0D});
  EXPECT_FALSE(viewer_state().mark_glide_playing);
  EXPECT_TRUE(viewer_state().move_playing);
  camera_marks().b_set = true;
  frame({});
  frame({0x0D});
  EXPECT_TRUE(viewer_state().mark_glide_playing);
  // A glide runs 60 frames per second of its length, so 120 frames stand for the 2 s it has at the
  // start.
  EXPECT_EQ(viewer_state().mark_glide_frames, 120);
}

TEST_F(ViewerKeysTest, ShiftEnterWithOneMarkAsksForBoth) {
  camera_marks().a_set = true;
  frame({0x10, 0x0D});
  EXPECT_EQ(viewer_state().notice_text, "Mark the camera with [ (A) and ] (B) first");
  // The refusal comes before the countdown, so the shot state stays idle.
  EXPECT_EQ(viewer_state().shot_state, 0);
  // A scripted Shift counts for Enter; the armed director refuses the shot.
  director_state().armed = true;
  // No key is held in this frame; Shift (16) and Enter (13) both come from the script. Mark B is
  // still missing, so the notice also shows that the director is asked about before the marks.
  viewer_state().scripted_keys = {{viewer_state().frame_count + 1, 16}, {viewer_state().frame_count + 1, 13}};
  frame({});
  EXPECT_EQ(viewer_state().notice_text, "The director is playing (P stops it)");
}

TEST_F(ViewerKeysTest, F9DuringTheCountdownStopsIt) {
  frame({0x78});
  // frame() runs the key table alone and not the shot step that counts down, so the 2 stays until
  // F9 is pressed again.
  EXPECT_EQ(viewer_state().rec_countdown, 2);
  EXPECT_TRUE(viewer_state().panel_hidden);
  frame({});
  frame({0x78});
  EXPECT_EQ(viewer_state().rec_countdown, 0);
  EXPECT_FALSE(viewer_state().recording);
  // Stopping must bring back the panel that the first F9 hid, although no recording ever began.
  EXPECT_FALSE(viewer_state().panel_hidden);
  EXPECT_EQ(viewer_state().shot_state, 0);
  // While the last recording is saved F9 only says so.
  status_.saving = true;
  frame({});
  frame({0x78});
  EXPECT_EQ(viewer_state().rec_countdown, 0);
  EXPECT_EQ(viewer_state().notice_text, "The last recording is still being saved");
}

TEST_F(ViewerKeysTest, PresetsSaveAndRecall) {
  viewer_links().fighter_display_name = [](const std::string& code) { return "N-" + code; };
  // An empty slot: nothing, no notice.
  frame({'3'});
  EXPECT_EQ(viewer_state().notice_text, "");
  EXPECT_FALSE(viewer_state().leave_requested);

  viewer_state().character2 = "def";
  viewer_state().move_index = 6;
  // Stored the other way round: a hidden HUD is written as hud=0, while the panel still showing
  // gives panel=1.
  viewer_state().hud_hidden = true;
  viewer_faces()[1].expression = 2;
  // Key 3 is still down from the recall above; without this release Shift+3 would not be a new
  // press.
  frame({});
  frame({0x10, '3'});
  EXPECT_EQ(viewer_state().notice_text, "Preset 3 saved");
  EXPECT_EQ(read_text_file(viewer_state().presets_path),
            "# The model viewer's presets: Shift+number saves what is shown, the number recalls it.\n"
            "3 character=abc character2=def expression=0 expression2=2 speaking=0 speaking2=0 hud=0 panel=1 move=6 "
            "loop=0 intro=1\n");

  // A preset saved with the keys always brings the cast on stage again.
  frame({});
  frame({'3'});
  EXPECT_EQ(viewer_state().notice_text, "Preset 3: N-abc and N-def");
  // The saved line carries intro=1, and that asks for a restart even though the cast is the one
  // already shown.
  EXPECT_TRUE(viewer_state().leave_requested);
  EXPECT_TRUE(viewer_state().pending_preset.used);

  // A hand-written one without intro and with the same cast is applied in place.
  viewer_state().leave_requested = false;
  viewer_state().battle_seen = true;
  // The values are positional, so the order of the struct's fields matters here: the 2 in sixth
  // place is the move checked below.
  viewer_presets()[5] = ViewerPreset{true, "abc", "def", 1, 0, 2, false, false, false, false, false, false};
  frame({'5'});
  EXPECT_FALSE(viewer_state().leave_requested);
  EXPECT_FALSE(viewer_state().battle_seen);
  EXPECT_EQ(viewer_state().pending_preset.move, 2);
}

TEST_F(ViewerKeysTest, CharacterListKeys) {
  // An empty list: A and D keep 0, K and J do nothing.
  frame({'A'});
  frame({'D', 'K', 'J'});
  EXPECT_EQ(viewer_state().list_index, 0);
  EXPECT_FALSE(viewer_state().leave_requested);

  viewer_state().character_list = {"abc", "def", "ghi"};
  // From index 0, A wraps to the last of the three names, index 2.
  frame({'A'});
  EXPECT_EQ(viewer_state().list_index, 2);
  frame({'J'});  // ghi as actor 2
  EXPECT_EQ(viewer_state().character, "abc");
  EXPECT_EQ(viewer_state().character2, "ghi");
  EXPECT_TRUE(viewer_state().leave_requested);
  frame({'K'});  // ghi against itself
  EXPECT_EQ(viewer_state().character, "ghi");
  // The same code for both actors is kept as an empty second code.
  EXPECT_EQ(viewer_state().character2, "");
  frame({});
  frame({'K'});  // the same again: nothing
  frame({'J'});
  EXPECT_EQ(viewer_state().character2, "");
}

TEST_F(ViewerKeysTest, FacesKeysCycleAndNeedMouths) {
  FaceSet& one = viewer_faces()[0];
  FaceSet& two = viewer_faces()[1];
  // Two eye sheets give three expressions, the plain face 0 and one for each sheet, so four
  // presses read 1, 2, 0, 1.
  one.eye_sheets.resize(2);
  two.mouth_sheets.resize(2);
  two.mouth_sheets[0].addresses = {0x08900000};
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    frame({});
    frame({'E'});
    seen.push_back(one.expression);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
  // Shift turns the key to the second actor. Speaking needs an address in both mouth sheets, and
  // here only the first has one.
  frame({0x10, 'M'});
  EXPECT_FALSE(two.speaking);  // one mouth sheet found only
  two.mouth_sheets[1].addresses = {0x08900100};
  frame({});
  frame({0x10, 'M'});
  EXPECT_TRUE(two.speaking);
  EXPECT_FALSE(one.speaking);
}

TEST_F(ViewerKeysTest, CleanViewAndBeautyShot) {
  std::vector<bool> overlay;
  viewer_links().set_hide_overlay = [&](bool on) { overlay.push_back(on); };
  frame({'B'});
  EXPECT_TRUE(viewer_state().clean_view);
  EXPECT_TRUE(viewer_state().clean_for_shot);
  // The clean view was off, so B turns it on and waits two frames before the shot instead of
  // asking for it in this frame.
  EXPECT_EQ(viewer_state().beauty_delay, 2);
  frame({});
  frame({'B'});  // a delay runs: nothing
  EXPECT_EQ(viewer_state().beauty_delay, 2);
  viewer_state().beauty_delay = 0;
  std::vector<std::filesystem::path> asked;
  viewer_links().request_pass_shot = [&](const std::filesystem::path& prefix, u64, u64, bool) { asked.push_back(prefix); };
  kelprun::env_set("TALVOK_VIEWER_SHOT_DIR", folder_.path().string());
  frame({});
  // The clean view is already on and no delay runs, so the request goes out in the same frame.
  frame({'B'});
  // Cleared before the ASSERT below, which leaves the test when it fails and would otherwise keep
  // the folder set for later tests.
  kelprun::env_set("TALVOK_VIEWER_SHOT_DIR", "");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].parent_path(), folder_.path());
  EXPECT_TRUE(pass_shot_request().pass_shot_pending);
  EXPECT_FALSE(pass_shot_request().pass_shot_by_director);
  // U is refused while recording; else it turns the clean view off with the panel.
  viewer_state().recording = true;
  frame({'U'});
  EXPECT_TRUE(viewer_state().clean_view);
  viewer_state().recording = false;
  frame({});
  frame({'U'});
  EXPECT_FALSE(viewer_state().clean_view);
  EXPECT_FALSE(viewer_state().panel_hidden);
  // One call for on and one for off: the second shot and the refused U did not touch the overlay.
  EXPECT_EQ(overlay, (std::vector<bool>{true, false}));
}

TEST_F(ViewerKeysTest, DirectorKeysNeedADirector) {
  director_state().armed = true;
  frame({'P', 'C'});  // no director: nothing happens
  EXPECT_TRUE(director_state().armed);
  std::vector<std::string> calls;
  viewer_director_hooks().stop_director = [&](const std::string& reason) {
    calls.push_back("stop " + reason);
    // The fake has to disarm the director itself, as the next P chooses between stopping and
    // loading by this flag.
    director_state().armed = false;
  };
  viewer_director_hooks().load_director_script = [&](const std::filesystem::path& path) {
    calls.push_back("load " + path.filename().string());
  };
  viewer_director_hooks().capture_director_view = [&] { calls.push_back("capture"); };
  director_state().script_path = "/x/director.txt";
  frame({});
  frame({'P'});
  frame({});
  // P and C in one frame: the script is loaded first and the view captured after it.
  frame({'P', 'C'});
  EXPECT_EQ(calls, (std::vector<std::string>{"stop P", "load director.txt", "capture"}));
}

}  // namespace
}  // namespace talvok
