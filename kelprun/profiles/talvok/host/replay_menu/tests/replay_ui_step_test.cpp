/*
 * Drives the replay module and its UI step as the running game would, by storing words in guest
 * memory and calling the module's before and after hooks. A test records or writes a replay,
 * queues scripted keys, runs replay_ui_step or replay_menu_loop, and then checks the player's
 * state, the section stack, the files and the log. The order counts: fighters in their slots, the
 * battle's begin, the ticks, then the fighters removed and a new frame before the menu script is
 * reached again. The module's state outlives a test, so SetUp and TearDown put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "kelprun/allegrex_context.h"
#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/live_switches/live_switches.h"
#include "talvok/host_replay_menu/replay_menu.h"
#include "talvok/host_replay_menu/replay_speed.h"
#include "talvok/host_replay_menu/replay_ui_step.h"
#include "talvok/replay/replay.h"
#include "talvok/replay_format/replay_file.h"
#include "talvok/replay_menu/replay_ui_state.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::u32;

// The replay module on a temp folder, no window, keys from the script, and the game's replay
// menu script reached when the test says so.
class ReplayUiStepTest : public ::testing::Test {
 protected:
  static constexpr u32 kMenuScript = 0x08900000;
  kelprun::Runtime rt{0x2000000};
  kelprun::AllegrexContext ctx{};
  test_support::TempDir dir;

  void SetUp() override {
    reset_gpu_state();
    replay_setup(rt, dir.path() / "replays");
    replay_ui_state() = ReplayUiState{};
    replay_ui_state().card = parse_card_config("", false);
    replay_ui_state().shots_folder = dir.path() / "shots";
    replay_ui_step_state() = ReplayUiStepState{};
    listed_replays().clear();
    // Put in place before a test reaches the script; menu_script_runs then points the hook at this
    // address. The runtime is a fixture member, so each test has its own memory.
    rt.memory.store32(kMenuScript, 0x00790204);
    rt.memory.store32(kMenuScript + 12, 0x52504C59);
    rt.memory.store32(kMenuScript - 0x4AA4, 0x0001D040);
  }
  // The speed and the timed message live outside the fixture: a test that slows the replay to 5
  // tenths would otherwise hand that speed to the next.
  void TearDown() override {
    reset_replay_state();
    live_switches().reset();
    replay_speed_tenths() = 10;
  }
  void keys(const char* text) { replay_ui_state().scripted_keys = parse_scripted_keys(text); }
  // Only the hook is called, with the script's address in registers 7 and 8, the same two that
  // battle_begins fills for its own site.
  void menu_script_runs() {
    ctx.gpr(8) = kMenuScript;
    ctx.gpr(7) = kMenuScript;
    replay_before_call(rt, ctx, TALVOK_GUEST_SEQ_FETCH2);
  }
  fs::path write_replay(const std::string& stamp) {
    ReplayData d;
    d.recorded = stamp;
    d.mode = 6;
    d.rate = 30;
    d.ticks = 90;
    d.present = {true, true, false, false};
    d.fighter_names = {"ren", "kazu", "-", "-"};
    const fs::path path = replay_folder() / replay_file_name(d);
    EXPECT_TRUE(save_replay_file(d, path));
    return path;
  }
  // The game as the replay module watches it: the battle-begin words at a script site, two
  // fighters in their slots, each tick the pad code and both fighters' input routine.
  static constexpr u32 kBattleSite = 0x08C00000;
  static constexpr u32 kFighters[2] = {0x09000000, 0x09010000};
  // A slot takes 8 bytes, a word that is 1 while the slot is used and then the fighter's address,
  // so slot 1 sits at +8 and +12. remove_fighters clears only the first word and leaves the
  // address, and the tests count on that being enough to end the battle.
  void put_fighters() {
    for (u32 slot = 0; slot < 2; ++slot) {
      rt.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, 1);
      rt.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4, kFighters[slot]);
      rt.memory.store32(kFighters[slot] + 544, 1);  // in play
    }
  }
  void remove_fighters() {
    for (u32 slot = 0; slot < 2; ++slot) rt.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, 0);
  }
  void battle_begins() {
    const u32 words[] = {0x3F1A0104, 0x00000001, 0x3F1D0809, 0x0002AEB4};
    for (u32 i = 0; i < 4; ++i) rt.memory.store32(kBattleSite + 4 * i, words[i]);
    ctx.gpr(8) = kBattleSite;
    ctx.gpr(7) = kBattleSite;
    replay_before_call(rt, ctx, TALVOK_GUEST_SEQ_FETCH2);
  }
  // The pad update comes first, then each fighter's routine with the fighter in register 4, the
  // first argument. The buttons are stored just before the routine's hooks and go round from 0x10
  // to 0x14, so tick 7 holds 0x12 for both fighters.
  void tick(u32 t) {
    replay_before_call(rt, ctx, TALVOK_GUEST_PAD_UPDATE);
    replay_after_call(rt, ctx, TALVOK_GUEST_PAD_UPDATE);
    for (u32 fighter : kFighters) {
      rt.memory.store32(fighter + 7064, 0x10 + t % 5);  // the game's buttons
      ctx.gpr(4) = fighter;
      replay_before_call(rt, ctx, TALVOK_GUEST_PAD_ROUTINE);
      replay_after_call(rt, ctx, TALVOK_GUEST_PAD_ROUTINE);
    }
  }
  void next_frame() {
    // Counted up first, so that replay_frame meets a new frame number.
    ++gpu_state().frame_number;
    replay_frame(rt);
  }
  // A decided match recorded by the module and left on its results (the save is offered).
  void play_a_match() {
    put_fighters();
    battle_begins();
    for (u32 t = 0; t < 200; ++t) {
      // Ticks 0 to 39 run with the match undecided, 40 to 199 with the flag set.
      if (t == 40) rt.memory.store32(TALVOK_GUEST_MATCH_FLAGS, 0x8);
      tick(t);
    }
    // Cleared so that a battle played back later in the same test does not begin with the flag
    // still up.
    rt.memory.store32(TALVOK_GUEST_MATCH_FLAGS, 0);
  }
  // The armed replay played from its battle's begin to the tick after its last.
  void play_back(const std::string& name) {
    // A failed ASSERT leaves only this helper and not the test, so the caller checks the player's
    // state again.
    ASSERT_TRUE(arm_replay(name)) << replay_player_status().error;
    battle_begins();
    ASSERT_EQ(replay_player_state(), PlayerState::Playing);
    keys("W");
    replay_ui_step(rt);  // the step notes the replay being played
    // The replay's own ticks are 0 to ticks - 1; the one more that <= gives is where the player
    // finds the end.
    for (u32 t = 0; t <= replay_player_status().ticks; ++t) tick(t);
  }
  // One poll of each step until the scripted keys are all taken.
  void steps_until_the_keys_run_out() {
    // The limit of 64 polls keeps a key that is never taken from hanging the test.
    for (int i = 0; i < 64 && !replay_ui_state().scripted_keys.empty(); ++i) replay_ui_step(rt);
  }
  // The battle gone, the module ends its leave; the game's replay menu then shows.
  void back_at_the_menu() {
    remove_fighters();
    next_frame();
    ASSERT_TRUE(replay_player_status().returned_from_replay);
    menu_script_runs();
  }
  std::vector<std::string> replay_files() {
    std::vector<std::string> names;
    std::error_code error;  // no folder before the first save
    for (const auto& entry : fs::directory_iterator(replay_folder(), error)) names.push_back(entry.path().filename());
    return names;
  }
  std::vector<std::string> shots() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir.path() / "shots", error)) names.push_back(entry.path().filename());
    // A directory is listed in no set order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ReplayUiStepTest, TheRequestIsAnsweredAtOnceAndTheMenuWaitsForTheGamesScript) {
  // The step swaps the request for 1 at once but only notes open_request; the sections open on a
  // later step, after the menu script has been reached.
  rt.memory.store32(kReplayRequestWord, kReplayMenuRequest);
  replay_ui_step(rt);
  EXPECT_EQ(rt.memory.load32(kReplayRequestWord), 1u);
  EXPECT_TRUE(replay_ui_state().open_request);
  EXPECT_TRUE(replay_ui_state().section_stack.empty());

  keys("D,X");
  menu_script_runs();
  testing::internal::CaptureStdout();
  replay_ui_step(rt);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("[replay ui] section opened at game time 0 ms\n"), std::string::npos) << log;
  EXPECT_FALSE(replay_ui_state().open_request);
  // The keys ran out on the video list: the menu ended headless and keeps its place.
  EXPECT_EQ(replay_ui_state().section_stack, (std::vector<kelprun::i32>{kSectionEntries, kSectionVideos}));
  EXPECT_EQ(shots(), (std::vector<std::string>{"ui_0000_0.png", "ui_0001_0.png", "ui_0002_2.png"}));
}

TEST_F(ReplayUiStepTest, ChoosingAReplayArmsItAndTheMenuReopensAtTheFirstPage) {
  const fs::path path = write_replay("2026-12-03T10:00:00");
  replay_ui_state().section_stack = {kSectionEntries, kSectionReplays};
  rescan_replays();
  keys("X");
  EXPECT_EQ(replay_menu_loop(rt), path.string());
  EXPECT_EQ(replay_player_state(), PlayerState::Armed);
  EXPECT_EQ(replay_ui_state().section_stack, std::vector<kelprun::i32>{kSectionEntries});

  // Set by hand here, where the pause screen's test gets the same by leaving a replay. It works
  // once: the loop puts the list back on the stack and clears the flag, and the single W lets it
  // end with no choice made.
  replay_ui_state().reopen_at_list = true;
  keys("W");
  EXPECT_EQ(replay_menu_loop(rt), "");
  EXPECT_EQ(replay_ui_state().section_stack, (std::vector<kelprun::i32>{kSectionEntries, kSectionReplays}));
  EXPECT_EQ(listed_replays().size(), 1u);
  EXPECT_FALSE(replay_ui_state().reopen_at_list);
}

TEST_F(ReplayUiStepTest, SelectSavesTheMatchOnceAndItsMessageGoesWithTheResults) {
  play_a_match();
  ASSERT_TRUE(replay_player_status().save_offered);
  ASSERT_TRUE(replay_files().empty());
  keys("SE,SE");
  testing::internal::CaptureStdout();
  steps_until_the_keys_run_out();
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(replay_player_status().saved);
  EXPECT_EQ(replay_files().size(), 1u);
  EXPECT_NE(log.find("[replay] saved "), std::string::npos) << log;
  // The first and the last place found are equal when the line was logged once. They would also be
  // equal with no line at all, which the check above rules out.
  EXPECT_EQ(log.find("[replay] saved "), log.rfind("[replay] saved ")) << "the second SELECT finds it saved: " << log;
  EXPECT_EQ(live_switches().timed_message, "リプレイを保存しました  Replay saved");
  keys("W");
  replay_ui_step(rt);
  EXPECT_FALSE(live_switches().timed_message.empty()) << "still on the results";
  remove_fighters();  // the battle is over: the message belonged to it
  replay_ui_step(rt);
  EXPECT_TRUE(live_switches().timed_message.empty());
}

TEST_F(ReplayUiStepTest, ThePauseScreensBackToTheListLeavesAndReopensTheListAtTheNormalSpeed) {
  play_a_match();
  ASSERT_TRUE(save_match_replay());
  const std::string name = replay_files().at(0);
  // play_back would run to the end; here one tick is played, so the replay is still going when
  // START comes.
  ASSERT_TRUE(arm_replay(name));
  battle_begins();
  ASSERT_EQ(replay_player_state(), PlayerState::Playing);
  tick(0);
  replay_speed_tenths() = 5;  // the user slowed it
  // START opens the pause screen, where up from Resume is Back to the list.
  keys("ST,U,X");
  steps_until_the_keys_run_out();
  EXPECT_EQ(replay_player_state(), PlayerState::Leaving);
  EXPECT_EQ(replay_ui_step_state().after_replay, AfterReplay::list);
  EXPECT_EQ(replay_ui_step_state().replay_to_rearm, name);
  const std::vector<std::string> written = shots();
  // START and the cross are two gaps of four polls apart, which leaves seven polls between them.
  EXPECT_EQ(std::count_if(written.begin(), written.end(), [](const std::string& n) { return n.ends_with("_pause.png"); }),
            7)
      << "one a frame until the cross, a scripted key coming every fourth poll";
  // Leaving keeps the slowed speed; it returns to 10 in the step that follows the menu script.
  EXPECT_EQ(replay_speed_tenths(), 5);

  back_at_the_menu();
  replay_ui_step(rt);
  EXPECT_EQ(replay_speed_tenths(), 10);
  EXPECT_EQ(replay_ui_state().section_stack, (std::vector<kelprun::i32>{kSectionEntries, kSectionReplays}));
  EXPECT_EQ(listed_replays().size(), 1u);
  EXPECT_EQ(replay_ui_step_state().after_replay, AfterReplay::nothing);
}

TEST_F(ReplayUiStepTest, CrossOnAFinishedReplayPlaysItAgainAndAFailedArmOpensTheList) {
  play_a_match();
  ASSERT_TRUE(save_match_replay());
  const std::string name = replay_files().at(0);
  play_back(name);
  ASSERT_EQ(replay_player_state(), PlayerState::Finished);
  keys("W,X");
  steps_until_the_keys_run_out();
  EXPECT_EQ(replay_player_state(), PlayerState::Leaving);
  EXPECT_EQ(replay_ui_step_state().after_replay, AfterReplay::again);
  back_at_the_menu();
  replay_ui_step(rt);
  EXPECT_EQ(replay_player_state(), PlayerState::Armed) << "armed again and launched";
  // The same word SetUp stored at kMenuScript + 12 now stands in the request word, and the armed
  // replay goes ahead without the menu.
  EXPECT_EQ(rt.memory.load32(kReplayRequestWord), 0x52504C59u);
  EXPECT_TRUE(replay_ui_state().section_stack.empty()) << "the menu did not open";

  // The same again with the file gone: arming fails and the list opens instead.
  put_fighters();
  battle_begins();
  ASSERT_EQ(replay_player_state(), PlayerState::Playing);
  for (u32 t = 0; t <= replay_player_status().ticks; ++t) tick(t);
  ASSERT_EQ(replay_player_state(), PlayerState::Finished);
  keys("W,X");
  steps_until_the_keys_run_out();
  // Removed after the choice to play again but before the menu step that arms it, so the name kept
  // for that step no longer has a file.
  fs::remove(replay_folder() / name);
  back_at_the_menu();
  replay_ui_step(rt);
  EXPECT_NE(replay_player_state(), PlayerState::Armed);
  EXPECT_EQ(replay_ui_state().section_stack, (std::vector<kelprun::i32>{kSectionEntries, kSectionReplays}));
  EXPECT_TRUE(listed_replays().empty());
}

TEST_F(ReplayUiStepTest, AnExportKeepsTheMenuOpenWithoutKeys) {
  int polls = 0;
  // Calls 1 to 4 report a running export, the fifth and later ones an ended one. The lambda refers
  // to the local polls, so the calls are reset before the test returns; this fixture's TearDown
  // does not do it.
  replay_export_calls().progress = [&] {
    ExportProgress p;
    p.running = ++polls < 5;
    return p;
  };
  replay_ui_state().section_stack = {kSectionEntries, kSectionReplays, kSectionExport};
  EXPECT_EQ(replay_menu_loop(rt), "");
  EXPECT_GE(replay_ui_state().menu_frames, 2u);
  // The export ended with the loop; the next opening's first poll tells how.
  EXPECT_EQ(replay_ui_state().section_stack.back(), kSectionExport);
  // A poll with no button down is enough to swap the ended export for its message.
  replay_menu_input(0);
  EXPECT_EQ(replay_ui_state().section_stack.back(), kSectionMessage);
  EXPECT_EQ(replay_ui_state().message_text, "ビデオに書き出しました。\n");
  replay_export_calls() = ReplayExportCalls{};
}

}  // namespace
}  // namespace talvok
