#include <gtest/gtest.h>

#include "kelprun/allegrex_context.h"
#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/gpu/gpu_state.h"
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
    rt.memory.store32(kMenuScript, 0x00790204);
    rt.memory.store32(kMenuScript + 12, 0x52504C59);
    rt.memory.store32(kMenuScript - 0x4AA4, 0x0001D040);
  }
  void TearDown() override {
    reset_replay_state();
    replay_speed_tenths() = 10;
  }
  void keys(const char* text) { replay_ui_state().scripted_keys = parse_scripted_keys(text); }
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
  std::vector<std::string> shots() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir.path() / "shots", error)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ReplayUiStepTest, TheRequestIsAnsweredAtOnceAndTheMenuWaitsForTheGamesScript) {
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

  replay_ui_state().reopen_at_list = true;
  keys("W");
  EXPECT_EQ(replay_menu_loop(rt), "");
  EXPECT_EQ(replay_ui_state().section_stack, (std::vector<kelprun::i32>{kSectionEntries, kSectionReplays}));
  EXPECT_EQ(listed_replays().size(), 1u);
  EXPECT_FALSE(replay_ui_state().reopen_at_list);
}

TEST_F(ReplayUiStepTest, AnExportKeepsTheMenuOpenWithoutKeys) {
  int polls = 0;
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
  replay_menu_input(0);
  EXPECT_EQ(replay_ui_state().section_stack.back(), kSectionMessage);
  EXPECT_EQ(replay_ui_state().message_text, "ビデオに書き出しました。\n");
  replay_export_calls() = ReplayExportCalls{};
}

}  // namespace
}  // namespace talvok
