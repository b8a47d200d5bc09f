/*
 * Drives the viewer's per-frame step against a fake battle and checks what it does at which frame.
 * The fixture replaces the links to the replay module with lambdas that read the fake's flags and
 * record each call, and it writes fighters straight into guest memory. A test sets flags, steps
 * frames one at a time and compares the recorded calls, the viewer state or the captured log. The
 * step sets up a battle from the replay menu, waits for the intros to end, and for a cast change
 * leaves the battle and sets up the next one from the menu. State and runtime are shared, so order
 * matters within a test and both are cleaned up after it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "talvok/viewer/command_line_scene.h"
#include "talvok/viewer/viewer_frame.h"
#include "talvok/viewer/viewer_hud.h"
#include "viewer_test_support.h"

namespace talvok {
namespace {

using viewer_testing::TempFolder;
using viewer_testing::kSlots;
constexpr u32 kFighters = 0x08C00000;

// The replay module's viewer battle as the frame step sees it.
struct FakeBattle {
  bool menu = false;
  bool active = false;
  bool begun = false;
  // What battle_setup returns: false plays a set-up that failed.
  bool arms = true;
  bool return_failed = false;
  std::vector<std::string> setups;
  int launches = 0;
  int leaves = 0;
  std::vector<std::pair<bool, u32>> pads;
  std::vector<u32> actor_words;
  // One entry for each pack read, as the frame number, a space and the entry's path, so that
  // timing and order are checked together.
  std::vector<std::string> face_loads;
};

class ViewerFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    viewer_testing::reset_viewer();
    // Clears twelve actor slots of 8 bytes and room for eight fighters of 0x800 bytes. The
    // runtime's memory outlives a test, so fighters placed by an earlier one would otherwise still
    // count as in play.
    memory().zero(kSlots, 96);
    memory().zero(kFighters, 0x4000);
    ViewerState& viewer = viewer_state();
    viewer.on = true;
    viewer.runtime = &viewer_testing::test_runtime();
    viewer.character = "abc";
    viewer.stage = 3;
    viewer.setup_path = "/data/viewer-setup.qrnr";
    viewer.character_list = {"abc"};  // built already
    ViewerLinks& links = viewer_links();
    links.replay_menu_showing = [this] { return battle_.menu; };
    links.battle_active = [this] { return battle_.active; };
    links.battle_begun = [this] { return battle_.begun; };
    links.battle_setup = [this](const std::string& path, const std::string& c1, const std::string& f1,
                                const std::string& c2, const std::string& f2, kelprun::i32 stage, std::string& error) {
      // The record is the path, then each side as character/other form, then the stage. The error
      // text is filled in on success too, so the return value alone must decide whether the battle
      // is launched.
      battle_.setups.push_back(path + " " + c1 + "/" + f1 + " " + c2 + "/" + f2 + " " + std::to_string(stage));
      error = "the setup file is missing";
      return battle_.arms;
    };
    links.launch_replay_from_main_menu = [this] { ++battle_.launches; };
    links.leave_battle = [this] {
      ++battle_.leaves;
      // The battle is gone at once, so the next frame already runs without one.
      battle_.active = false;
      return true;
    };
    links.return_failed = [this] { return battle_.return_failed; };
    links.force_pad_input = [this](bool on, u32 buttons, kelprun::u8, kelprun::u8) { battle_.pads.push_back({on, buttons}); };
    links.set_actor_input = [this](u32 word) { battle_.actor_words.push_back(word); };
    links.other_form_code = [](const std::string& code) { return code == "abc" ? std::string("abx") : std::string(); };
    links.read_pack_entry = [this](kelprun::Runtime&, const std::string&, const std::string& entry, std::vector<kelprun::u8>&,
                                   std::string&) {
      battle_.face_loads.push_back(std::to_string(viewer_state().frame_count) + " " + entry);
      // No sheet ever loads, which keeps the face sets incomplete and makes the frame step ask
      // again.
      return false;
    };
  }
  void TearDown() override {
    viewer_testing::reset_viewer();
    // Some tests end with the shared runtime stopped. Without this the stop and its text would
    // carry over into the next test.
    viewer_testing::test_runtime().clear_stop();
  }
  static kelprun::GuestMemory& memory() { return viewer_testing::test_runtime().memory; }

  // Actor slot `slot` in use and in play with the action.
  void fighter(u32 slot, u32 action) {
    const u32 address = kFighters + 0x800 * slot;
    // A slot is two words, an in-use flag and the guest address of the fighter. In the fighter,
    // the word at 544 marks it in play and the one at 1512 holds its action.
    memory().store32(kSlots + 8 * slot, 1);
    memory().store32(kSlots + 8 * slot + 4, address);
    memory().store32(address + 544, 1);
    memory().store32(address + 1512, action);
  }

  // Runs one frame step and returns what it printed. The frame count goes up within the step, so
  // the first call after a reset is frame 1.
  std::string frame() {
    testing::internal::CaptureStdout();
    viewer_frame(viewer_testing::test_runtime());
    return testing::internal::GetCapturedStdout();
  }

  FakeBattle battle_;
  TempFolder folder_{"frame"};
};

TEST_F(ViewerFrameTest, TheBattleIsArmedFromTheReplayMenuOnce) {
  frame();
  EXPECT_TRUE(battle_.setups.empty());
  battle_.menu = true;
  frame();
  // With character2 empty the character meets itself, so both sides carry abc and its other form
  // abx.
  ASSERT_EQ(battle_.setups, (std::vector<std::string>{"/data/viewer-setup.qrnr abc/abx abc/abx 3"}));
  EXPECT_EQ(battle_.launches, 1);
  EXPECT_TRUE(viewer_state().setup_tried);
  // The menu still shows here, so only setup_tried keeps the battle from being set up a second
  // time.
  frame();
  EXPECT_EQ(battle_.setups.size(), 1u);

  // A failed set-up is logged and not tried again.
  viewer_state().setup_tried = false;
  battle_.arms = false;
  viewer_state().character2 = "def";
  const std::string log = frame();
  EXPECT_EQ(log, "[viewer] cannot show abc and def: the setup file is missing\n");
  frame();
  EXPECT_EQ(battle_.setups.size(), 2u);
  EXPECT_EQ(battle_.launches, 1);
}

TEST_F(ViewerFrameTest, NoKeyActsAndNoPadIsForcedWithoutABattle) {
  viewer_state().setup_tried = true;
  // S is held from the first frame on. Without a battle it does nothing, and it still counts as a
  // press at the first frame that has one.
  viewer_links().host_key_down = [](int key) { return key == 'S'; };
  frame();
  EXPECT_EQ(viewer_state().move_index, 0);
  EXPECT_TRUE(battle_.pads.empty());
  battle_.active = true;
  frame();
  EXPECT_EQ(viewer_state().move_index, 1);
  // With no move playing, the pad is still forced, with no buttons down.
  EXPECT_EQ(battle_.pads, (std::vector<std::pair<bool, u32>>{{true, 0}}));
  EXPECT_EQ(battle_.actor_words, std::vector<u32>{0});
}

TEST_F(ViewerFrameTest, FaceLoadsComeAt120And150FramesAndAtMostEightTimes) {
  viewer_state().setup_tried = true;
  viewer_state().character2 = "def";
  battle_.active = true;
  // The eighth load falls on frame 961 and a ninth would come at 1081, so 1300 frames are enough
  // to show that the loads stop.
  for (int i = 0; i < 1300; ++i) frame();
  // The first active frame is frame 1: actor 1 at 121, actor 2 at 151, then every 120 frames
  // while incomplete (no sheets are ever found here), eight loads each.
  std::vector<std::string> expected;
  for (u64 t = 0; t < 8; ++t) {
    // For t = 1 this gives 241 for both actors: the later start of actor 2 affects only its first
    // load, at 151 rather than 121.
    const u64 first = 1 + 120 * (t + 1);
    for (const auto& [actor_frame, code] :
         {std::pair{t == 0 ? 121 : first, std::string("abc")}, std::pair{t == 0 ? 151 : first, std::string("def")}}) {
      expected.push_back(std::to_string(actor_frame) + " chr/" + code + "/0099.ttd");
      expected.push_back(std::to_string(actor_frame) + " chr/" + code + "/0098.ttd");
    }
  }
  EXPECT_EQ(battle_.face_loads, expected);
}

TEST_F(ViewerFrameTest, IntrosOverAndACastChangeThatWaitsForTheBegin) {
  viewer_state().setup_tried = true;
  battle_.active = true;
  // Action 128 is an intro action, while the 5 of the other actor is not. One actor in its intro
  // is enough to hold ready_count at 0.
  fighter(0, 128);
  fighter(1, 5);
  frame();
  frame();
  EXPECT_EQ(viewer_state().ready_count, 0);  // not begun
  battle_.begun = true;
  frame();
  EXPECT_EQ(viewer_state().ready_count, 0);  // actor 1 still in its intro
  fighter(0, 7);
  const std::string log = frame();
  EXPECT_EQ(log, "[viewer] intros over (frame 4)\n");
  frame();
  // ready_count goes up by one a frame once the intros are over: 1 at frame 4, 2 at frame 5.
  EXPECT_EQ(viewer_state().ready_count, 2);

  battle_.begun = false;
  reload_viewer_scene("ghi", "ghi");
  // Two equal characters show as one name, in upper case because no display name link is set.
  EXPECT_EQ(viewer_hud_text().loading_text, "GHI");
  frame();
  // A battle that has not begun is not left. The request stays until battle_begun reports true.
  EXPECT_EQ(battle_.leaves, 0);
  battle_.begun = true;
  frame();
  EXPECT_EQ(battle_.leaves, 1);
  EXPECT_TRUE(viewer_state().reload_pending);
  EXPECT_FALSE(viewer_state().battle_seen);
  // The menu shows again: the new cast is armed.
  battle_.menu = true;
  frame();
  EXPECT_EQ(battle_.setups.back(), "/data/viewer-setup.qrnr ghi/ ghi/ 3");
  EXPECT_FALSE(viewer_state().reload_pending);
}

TEST_F(ViewerFrameTest, AGameThatCannotGoBackStopsTheRunForTheLauncher) {
  viewer_state().setup_tried = true;
  viewer_state().reload_pending = true;
  viewer_state().character = "xyz";
  viewer_state().next_path = folder_.path() / "viewer-next.txt";
  // When the way back to the menu fails, the next cast is written to next_path and the runtime is
  // stopped with a message.
  battle_.return_failed = true;
  frame();
  EXPECT_EQ(viewer_testing::test_runtime().error_text(), "The viewer is loading xyz");
  EXPECT_EQ(read_text_file(viewer_state().next_path), "xyz\n");
}

TEST_F(ViewerFrameTest, APendingPresetIsAppliedAtTheFirstActiveFrame) {
  viewer_state().setup_tried = true;
  battle_.active = true;
  std::vector<bool> hud;
  viewer_links().set_hide_game_hud = [&](bool on) { hud.push_back(on); };
  viewer_links().frame_meter_on = [] { return true; };
  std::vector<bool> frame_data;
  viewer_links().set_frame_data_display = [&](bool on) { frame_data.push_back(on); };
  // The numbers are expression, expression2 and move. The flags are speaking, speaking2,
  // hud_hidden, panel_hidden, loop and intro, in that order.
  viewer_state().pending_preset = ViewerPreset{true, "abc", "", 2, 1, 99, true, false, true, true, true, false};
  frame();
  EXPECT_FALSE(viewer_state().pending_preset.used);
  EXPECT_EQ(viewer_state().move_index, 17);  // beyond the list: the last move
  EXPECT_TRUE(viewer_state().move_loop);
  EXPECT_TRUE(viewer_state().move_playing);
  EXPECT_TRUE(viewer_state().panel_hidden);
  EXPECT_EQ(viewer_faces()[0].expression, 2);
  EXPECT_TRUE(viewer_faces()[0].speaking);
  EXPECT_EQ(viewer_faces()[1].expression, 1);
  EXPECT_EQ(hud, std::vector<bool>{true});
  EXPECT_EQ(frame_data, std::vector<bool>{false});
  // Actor 1 plays the last move (L + R) on the forced pad.
  EXPECT_EQ(battle_.pads.back(), (std::pair<bool, u32>{true, 0x0300}));

  viewer_state().pending_preset = ViewerPreset{true, "abc", "", 0, 0, -4, false, false, false, false, false, false};
  // Makes the next frame count as the first of a battle again, which is when a pending preset is
  // applied. Move -4 is then raised to 0 and the move still playing from the first preset stops.
  viewer_state().battle_seen = false;
  frame();
  EXPECT_EQ(viewer_state().move_index, 0);
  EXPECT_FALSE(viewer_state().move_playing);
}

TEST_F(ViewerFrameTest, TheDirectorsPassShotEndsAShotRun) {
  viewer_state().setup_tried = true;
  battle_.active = true;
  u64 written = 0;
  // The link returns a running count of finished shots. The request stays pending while the count
  // is still 0 and completes once it reads 1, so the test finishes the shot by raising the
  // captured variable.
  viewer_links().pass_shot_result = [&](std::string& text) {
    text = "saved /shots/a_beauty.png";
    return written;
  };
  viewer_links().request_pass_shot = [](const std::filesystem::path&, u64 w, u64 h, bool scene) {
    EXPECT_EQ(w, 640u);
    EXPECT_EQ(h, 360u);
    EXPECT_TRUE(scene);
  };
  command_line_scene().present = true;
  command_line_scene().quit_after_shot = true;
  command_line_scene().shot_width = 640;
  command_line_scene().shot_height = 360;
  command_line_scene().depth_range_scene = true;
  director_state().running = true;
  testing::internal::CaptureStdout();
  request_viewer_pass_shot("/shots/a", true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "[viewer] pass shot at frame 0: /shots/a\n");
  frame();
  EXPECT_TRUE(pass_shot_request().pass_shot_pending);
  written = 1;
  const std::string log = frame();
  EXPECT_FALSE(pass_shot_request().pass_shot_pending);
  EXPECT_EQ(log, "[viewer] Pass shot saved /shots/a_beauty.png\n");
  EXPECT_EQ(viewer_testing::test_runtime().error_text(),
            "The director's pass shot is taken (saved /shots/a_beauty.png)");
}

// Scripted keys drive a whole cast change: D selects the second entry, K brings it on against
// itself, and the new battle's intros end as the first did; a preset saved with Shift+1 and
// recalled by a scripted 1 brings the first cast back.
TEST_F(ViewerFrameTest, ScriptedKeysChangeTheCastAndRecallAPreset) {
  viewer_state().setup_tried = true;
  viewer_state().presets_path = folder_.path() / "viewer-presets.cfg";
  viewer_state().character_list = {"abc", "def"};
  battle_.active = battle_.begun = true;
  fighter(0, 3);
  fighter(1, 3);
  // Each pair is a frame number and a key. D must come first, since K brings on whichever entry is
  // selected at that moment.
  viewer_state().scripted_keys = {{5, 'D'}, {6, 'K'}};
  // The output of all twelve frames is gathered, because the two intro messages come from
  // different frames.
  std::string log;
  // The replay module's part: once left, the menu shows and a new battle begins when armed.
  viewer_links().launch_replay_from_main_menu = [this] {
    ++battle_.launches;
    battle_.menu = false;
    battle_.active = true;
  };
  viewer_links().leave_battle = [this] {
    ++battle_.leaves;
    battle_.active = false;
    battle_.menu = true;
    return true;
  };
  for (int i = 0; i < 12; ++i) log += frame();
  EXPECT_EQ(battle_.setups.back(), "/data/viewer-setup.qrnr def/ def/ 3");
  EXPECT_EQ(viewer_state().character, "def");
  std::size_t intros = 0;
  for (std::size_t at = log.find("intros over"); at != std::string::npos; at = log.find("intros over", at + 1)) ++intros;
  EXPECT_EQ(intros, 2u) << log;

  // Shift+1 from the keyboard saves the shown cast; a scripted 1 later recalls it.
  viewer_links().host_key_down = [](int key) { return key == 0x10 || key == '1'; };
  frame();
  // Releases the held keys, so that the scripted 1 is the only input left and is not taken for
  // another Shift+1.
  viewer_links().host_key_down = nullptr;
  EXPECT_TRUE(viewer_presets()[1].used);
  EXPECT_EQ(read_text_file(viewer_state().presets_path).substr(0, 1), "#");
  viewer_state().character = "abc";  // as if another cast were shown since
  // The step raises the frame count before it looks at the script, so the key has to carry the
  // number of the coming frame.
  viewer_state().scripted_keys = {{viewer_state().frame_count + 1, '1'}};
  log = frame();
  EXPECT_NE(log.find("[viewer] Preset 1: DEF\n"), std::string::npos) << log;  // no names table: upper-cased
  
  EXPECT_TRUE(viewer_state().leave_requested);
  EXPECT_EQ(viewer_state().character, "def");
  for (int i = 0; i < 4; ++i) frame();
  EXPECT_EQ(battle_.setups.back(), "/data/viewer-setup.qrnr def/ def/ 3");
  EXPECT_FALSE(viewer_state().pending_preset.used);  // applied at the new battle's first frame
}

TEST_F(ViewerFrameTest, ActorActionReadsTheFirstInPlayFighterOfTwoSlots) {
  kelprun::Runtime& runtime = viewer_testing::test_runtime();
  EXPECT_EQ(actor_action(runtime, 0), -1);
  // Actor 0 owns slots 0 and 2. With slot 0 empty the fighter in slot 2 answers, and once slot 0
  // is in play it comes first.
  fighter(2, 44);
  EXPECT_EQ(actor_action(runtime, 0), 44);
  fighter(0, 9);
  EXPECT_EQ(actor_action(runtime, 0), 9);
  memory().store32(kFighters + 544, 0);  // slot 0 out of play
  EXPECT_EQ(actor_action(runtime, 0), 44);
  // 0x09FFFF00 plus 1540 is 0x0A000504. A fighter that does not fit in guest memory is passed over
  // rather than read, and with no other in play the result is -1.
  memory().store32(kSlots + 8 * 2 + 4, 0x09FFFF00);  // its 1540 bytes leave guest memory
  EXPECT_EQ(actor_action(runtime, 0), -1);
  EXPECT_EQ(actor_action(runtime, 4), -1);
}

}  // namespace
}  // namespace talvok
