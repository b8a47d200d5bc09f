/*
 * Drives the menu through replay_menu_input, one button word at a time, and checks the section
 * stack, choices and messages it leaves in the shared UI state. Replays and videos are files in a
 * temporary folder, so scanning and deleting work on a real directory. The export is replaced by
 * callbacks that record their calls and report the progress a test has set. The last test covers
 * the speed steps and the speed given to the pacing.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/host_replay_menu/replay_menu.h"
#include "talvok/host_replay_menu/replay_speed.h"
#include "talvok/input/menu_buttons.h"
#include "talvok/replay/replay.h"
#include "talvok/replay_format/replay_file.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using kelprun::i32;

// The replay module on a temp replay folder, the replay UI's record with the card's default
// entries opened on its first page, and a video export the test drives.
class ReplayMenuTest : public ::testing::Test {
 protected:
  kelprun::Runtime rt{0x2000000};
  test_support::TempDir dir;
  ExportProgress progress;
  std::vector<fs::path> exported;
  int cancels = 0;
  std::string start_error;

  void SetUp() override {
    replay_setup(rt, dir.path() / "replays");
    // The UI state, the list and the export calls are shared by the whole process, so each test
    // starts by replacing what an earlier one left.
    replay_ui_state() = ReplayUiState{};
    replay_ui_state().card = parse_card_config("", false);
    replay_ui_state().section_stack = {kSectionEntries};
    listed_replays().clear();
    replay_export_calls() = ReplayExportCalls{
        [this](const fs::path& replay, std::string& error) {
          exported.push_back(replay);
          // One string serves as both the reported error and the outcome: while it is empty, the
          // export starts.
          error = start_error;
          return start_error.empty();
        },
        [this] { return progress; }, [this] { ++cancels; }};
  }
  void TearDown() override {
    reset_replay_state();
    // The callbacks capture this fixture, so they must be gone before it is destroyed.
    replay_export_calls() = ReplayExportCalls{};
  }

  // A replay of the writer, recorded at `stamp`, playable here at 30 Hz unless `rate` says.
  fs::path write_replay(const std::string& stamp, kelprun::u32 rate = 30) {
    ReplayData d;
    d.recorded = stamp;
    d.mode = 6;
    d.rate = rate;
    d.ticks = 90;
    d.present = {true, true, false, false};
    d.fighter_names = {"ren", "kazu", "-", "-"};
    ReplayData named = d;
    const fs::path path = replay_folder() / replay_file_name(named);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(save_replay_file(d, path));
    return path;
  }
  fs::path write_file(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  ReplayUiState& ui() { return replay_ui_state(); }
  // -1 stands for an empty stack, so a failed comparison is reported instead of reading back() of
  // nothing.
  i32 top() { return ui().section_stack.empty() ? -1 : ui().section_stack.back(); }
  // Expects the first page on top with entry 0 chosen. The ASSERT ends just this helper, so the
  // calling test goes on after a failure.
  void open_replays() {
    replay_menu_input(kMenuConfirm);
    ASSERT_EQ(top(), kSectionReplays);
  }
};

TEST_F(ReplayMenuTest, TheFirstPageWrapsOpensItsEntriesAndEnds) {
  replay_menu_input(kMenuUp);
  // Up from 0 gives 1, which also shows that the default card has two entries.
  EXPECT_EQ(ui().entry_choice, 1);
  replay_menu_input(kMenuDown);
  EXPECT_EQ(ui().entry_choice, 0);
  // Written oldest first, so the order checked below cannot come from the order of writing.
  const fs::path older = write_replay("2026-11-19T21:05:33");
  const fs::path newer = write_replay("2026-12-02T08:00:00");
  open_replays();
  ASSERT_EQ(listed_replays().size(), 2u);
  EXPECT_EQ(listed_replays()[0].path, newer);
  EXPECT_EQ(listed_replays()[1].path, older);
  replay_menu_input(kMenuBack);
  EXPECT_EQ(top(), kSectionEntries);
  EXPECT_FALSE(ui().menu_done);

  // Opened directly, since neither default entry has this name.
  open_card_entry({"ranking", "ランキング", "Ranking", ""});
  EXPECT_EQ(top(), kSectionMessage);
  EXPECT_EQ(ui().message_title, "ランキング");
  EXPECT_EQ(ui().message_text, "この項目はまだありません。");
  EXPECT_EQ(ui().message_detail, "(ranking)");
  // Confirm closes a message just as Back does; both are used in these tests.
  replay_menu_input(kMenuConfirm);
  EXPECT_EQ(top(), kSectionEntries);
  replay_menu_input(kMenuBack);
  EXPECT_TRUE(ui().menu_done);
}

TEST_F(ReplayMenuTest, TheListMovesByOneAndByFiveInsideItsEnds) {
  // Eight replays make 7 the last index, so a jump of five can be cut short at either end.
  for (int day = 1; day <= 8; ++day) write_replay("2026-12-0" + std::to_string(day) + "T10:00:00");
  open_replays();
  struct Step {
    kelprun::u32 buttons;
    i32 choice;
  };
  // Single steps wrap, 0 to 7 and back, while jumps stop: Left from 2 gives 0, Right from 5 gives
  // 7, and Left from 7 gives 2.
  const Step steps[] = {{kMenuUp, 7},   {kMenuDown, 0}, {kMenuDown, 1}, {kMenuDown, 2}, {kMenuLeft, 0},
                        {kMenuRight, 5}, {kMenuRight, 7}, {kMenuLeft, 2}, {kMenuLeft, 0}};
  for (const Step& s : steps) {
    replay_menu_input(s.buttons);
    EXPECT_EQ(ui().replay_choice, s.choice) << s.buttons;
  }
}

TEST_F(ReplayMenuTest, CrossArmsAPlayableReplayAndExplainsTheOthers) {
  const fs::path playable = write_replay("2026-12-03T10:00:00");
  // Its 60 Hz rate differs from the 30 Hz that is playable here, which leads to the message about
  // the rate.
  write_replay("2026-12-02T10:00:00", 60);
  // The three files are listed newest first, so the playable one is at 0, the 60 Hz one at 1 and
  // this one at 2.
  write_file(replay_folder() / "2026-12-01_broken.qrnr", "not a replay\n");
  open_replays();
  ASSERT_EQ(listed_replays().size(), 3u);

  // Sets the choice directly, as moving through the list has its own test.
  ui().replay_choice = 2;
  replay_menu_input(kMenuConfirm);
  EXPECT_EQ(top(), kSectionMessage);
  EXPECT_EQ(ui().message_text, "このリプレイは読めません。");
  EXPECT_EQ(ui().message_detail, listed_replays()[2].error);
  EXPECT_FALSE(ui().message_detail.empty());
  replay_menu_input(kMenuBack);

  ui().replay_choice = 1;
  replay_menu_input(kMenuConfirm);
  EXPECT_EQ(ui().message_text, "このリプレイは再生できません。\n" + listed_replays()[1].unplayable_note +
                                   "\nThe game's 60 Hz setting must match the replay's.");
  EXPECT_EQ(ui().message_detail, "");
  replay_menu_input(kMenuConfirm);

  ui().replay_choice = 0;
  replay_menu_input(kMenuConfirm);
  EXPECT_TRUE(ui().menu_done);
  EXPECT_EQ(ui().chosen_replay, playable.string());
  // Choosing a replay has to arm the player as well as end the menu.
  EXPECT_EQ(replay_player_state(), PlayerState::Armed);
}

TEST_F(ReplayMenuTest, AnEmptyListOnlyGoesBack) {
  open_replays();
  // Down is among them because wrapping through an empty list would divide by 0; the list's
  // handler returns before that.
  for (kelprun::u32 b : {kMenuConfirm, kMenuSquare, kMenuTriangle, kMenuDown}) replay_menu_input(b);
  EXPECT_EQ(ui().section_stack, (std::vector<i32>{kSectionEntries, kSectionReplays}));
  EXPECT_EQ(ui().replay_choice, 0);
  EXPECT_TRUE(exported.empty());
  replay_menu_input(kMenuBack);
  EXPECT_EQ(ui().section_stack, std::vector<i32>{kSectionEntries});
}

TEST_F(ReplayMenuTest, SquareAsksAndOnlyYesDeletes) {
  const fs::path path = write_replay("2026-12-03T10:00:00");
  open_replays();
  replay_menu_input(kMenuSquare);
  EXPECT_EQ(top(), kSectionQuestion);
  EXPECT_EQ(ui().message_title, "削除");
  EXPECT_EQ(ui().message_text, "このリプレイを削除しますか?\n2026/12/03 10:00  CPU");
  EXPECT_EQ(ui().dialog_choice, 0);
  replay_menu_input(kMenuConfirm);  // no
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(top(), kSectionReplays);

  replay_menu_input(kMenuSquare);
  // Left, Right and Down flip the answer three times, from 0 to 1, 0 and 1 again, so the Confirm
  // that follows means yes.
  replay_menu_input(kMenuLeft);
  EXPECT_EQ(ui().dialog_choice, 1);
  replay_menu_input(kMenuRight);
  replay_menu_input(kMenuDown);
  replay_menu_input(kMenuConfirm);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_TRUE(listed_replays().empty());
  // The question is gone and the list stays open, although it is now empty.
  EXPECT_EQ(top(), kSectionReplays);
}

TEST_F(ReplayMenuTest, VideosAreTheExportsLowerCaseMp4sNewestFirstAndDeleteWithALogLine) {
  // Five entries, two of them videos: c.MP4 fails on case, d.txt on its extension, and e.mp4 is a
  // folder.
  const fs::path exports = replay_folder() / "exports";
  write_file(exports / "a_first_video_name.mp4", "1234");
  write_file(exports / "b.mp4", "12");
  write_file(exports / "c.MP4", "1");
  write_file(exports / "d.txt", "1");
  fs::create_directories(exports / "e.mp4");
  // Down moves to entry 1, the videos.
  replay_menu_input(kMenuDown);
  replay_menu_input(kMenuConfirm);
  ASSERT_EQ(top(), kSectionVideos);
  ASSERT_EQ(ui().videos.size(), 2u);
  EXPECT_EQ(ui().videos[0].path, exports / "b.mp4");
  EXPECT_EQ(ui().videos[0].size, 2);
  // The name is cut to 16 characters, while the path stays whole for opening and deleting.
  EXPECT_EQ(ui().videos[1].name, "a_first_video_na");

  replay_menu_input(kMenuUp);
  EXPECT_EQ(ui().video_choice, 1);
  replay_menu_input(kMenuSquare);
  EXPECT_EQ(ui().message_text, "このビデオを削除しますか?\n" + (exports / "a_first_video_name.mp4").string());
  replay_menu_input(kMenuLeft);
  // Starts right before the confirming press, so the captured text is the output of the deletion
  // alone.
  testing::internal::CaptureStdout();
  replay_menu_input(kMenuConfirm);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "[replay ui] deleted " + (exports / "a_first_video_name.mp4").string() + "\n");
  ASSERT_EQ(ui().videos.size(), 1u);
  // The deleted video was at index 1; with one left, the choice is clamped to 0.
  EXPECT_EQ(ui().video_choice, 0);
}

TEST_F(ReplayMenuTest, TheExportStartsFollowsAndEndsInFourWays) {
  const fs::path path = write_replay("2026-12-03T10:00:00");
  write_replay("2026-12-02T10:00:00", 60);
  open_replays();
  // Index 1 is the 60 Hz replay, which is refused before the start callback is called.
  ui().replay_choice = 1;
  replay_menu_input(kMenuTriangle);
  EXPECT_TRUE(exported.empty());
  EXPECT_EQ(ui().message_text, "このリプレイはこのビルドで書き出せません。");
  replay_menu_input(kMenuBack);
  ui().replay_choice = 0;

  // A failed start shows the callback's error over the list, without opening the export section.
  start_error = "no ffmpeg";
  replay_menu_input(kMenuTriangle);
  EXPECT_EQ(ui().message_text, "書き出しを始められませんでした。");
  EXPECT_EQ(ui().message_detail, "no ffmpeg");
  replay_menu_input(kMenuBack);
  start_error.clear();

  struct End {
    bool cancelled;
    std::string error;
    std::string text;
    std::string detail;
  };
  // The three ways an export can end after it has started: cancelled, failed with an error, and
  // done with a path.
  const End ends[] = {{true, "", "書き出しを中止しました。", "The replay file is unchanged."},
                      {false, "the child stopped", "書き出せませんでした。", "the child stopped"},
                      {false, "", "ビデオに書き出しました。\n/v/out.mp4", ""}};
  for (const End& end : ends) {
    replay_menu_input(kMenuTriangle);
    ASSERT_EQ(top(), kSectionExport);
    EXPECT_EQ(exported.back(), path);
    // The progress callback returns a copy of this member, so each change here is what the next
    // input sees.
    progress = ExportProgress{};
    progress.running = true;
    // Back during the export counts one cancel and leaves the section open, even in the passes
    // that then end otherwise.
    replay_menu_input(kMenuBack);
    EXPECT_EQ(top(), kSectionExport);
    progress.running = false;
    progress.cancelled = end.cancelled;
    progress.error = end.error;
    progress.video_path = "/v/out.mp4";
    // No button is needed: the first poll after the export stops closes the section and shows the
    // result.
    replay_menu_input(0);
    EXPECT_EQ(top(), kSectionMessage) << end.text;
    EXPECT_EQ(ui().message_text, end.text);
    EXPECT_EQ(ui().message_detail, end.detail);
    replay_menu_input(kMenuConfirm);
    // The export section was popped before the message was pushed, so the list lies directly under
    // it.
    EXPECT_EQ(top(), kSectionReplays);
  }
  // One Back while running in each of the three passes.
  EXPECT_EQ(cancels, 3);
}

TEST_F(ReplayMenuTest, SpeedStepsAndThePacingsSpeedByState) {
  replay_speed_tenths() = 10;
  // L at 5 stays at 5, then two presses of R go through 10 to 20.
  const std::pair<kelprun::u32, i32> steps[] = {{kMenuL, 5}, {kMenuL, 5}, {kMenuR, 10}, {kMenuR, 20}, {kMenuL, 10}};
  for (const auto& [buttons, tenths] : steps) {
    step_replay_speed(buttons);
    EXPECT_EQ(replay_speed_tenths(), tenths);
  }
  const std::pair<i32, const char*> labels[] = {{5, "x0.5"}, {10, ""}, {20, "x2"}};
  for (const auto& [tenths, label] : labels) {
    replay_speed_tenths() = tenths;
    EXPECT_EQ(replay_speed_label(), label);
  }
  // Set away from normal, so the 10 expected when idle cannot be the stored value.
  replay_speed_tenths() = 20;
  EXPECT_EQ(replay_speed(), 10);  // idle
  ASSERT_TRUE(arm_replay(write_replay("2026-12-03T10:00:00").string()));
  // An armed replay runs at 80 even though the chosen speed is 20.
  EXPECT_EQ(replay_speed(), 80);
  // The speed is a static that outlives this test, and neither SetUp nor TearDown assigns it.
  replay_speed_tenths() = 10;
}

}  // namespace
}  // namespace talvok
