// The battle recorder driven through its call hooks on hand-built fighters: recording the
// player's side, playing it on the dummy and on the player, replays, the battle's recording,
// the command script, the watched word, and the messages of each.
#include "talvok/training/recorder.h"

#include <gtest/gtest.h>

#include <string>

#include "fighter_objects.h"
#include "kelprun/guest_memory.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"
#include "talvok/game_state/check_word.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/training/battle_recording.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;

// The recorder's state is global and outlives a test, so the fixture controls it through setup and
// exit. Files go to a temporary directory, and the tests feed input only through the two call
// hooks, as a running game would.
struct Recorder : ::testing::Test {
  kelprun::GuestMemory memory{0x2000000};
  test_support::TempDir dir;
  test_support::ScopedEnvironment env;

  void SetUp() override { reset_gpu_state(); }
  // The order matters: the recorder is closed first, then developer mode is taken out of the
  // environment, and a second setup reads that change. Without it the next test could begin with
  // this test's developer features on. Output is captured only to keep it out of the test log.
  void TearDown() override {
    ::testing::internal::CaptureStdout();
    recorder_exit();
    env.set("TALVOK_DEV", nullptr);
    recorder_setup(memory, dir.path());
    ::testing::internal::GetCapturedStdout();
    reset_gpu_state();
  }
  // The environment is written before recorder_setup, which is where the developer switch and the
  // script take effect.
  void start(bool developer, const char* script = nullptr) {
    env.set("TALVOK_DEV", developer ? "1" : nullptr).set("TALVOK_DEV_REC_SCRIPT", script);
    ::testing::internal::CaptureStdout();
    recorder_setup(memory, dir.path());
    ::testing::internal::GetCapturedStdout();
  }
  void seat_fighters() {
    for (u32 n = 0; n < 2; ++n) {
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n, 1);
      memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n + 4, kSideFighters[n]);
      memory.store32(kSideFighters[n] + 544, 1);
    }
  }
  // Clears only the in-use words. The recorder notices that the battle is over at the next frame()
  // call, not here.
  void leave_battle() {
    for (u32 n = 0; n < 2; ++n) memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * n, 0);
  }
  // One game tick: the input routine for both fighters, slot 0's held word being `held`.
  void tick(u32 held0, u32 held1 = 0) {
    const u32 held[2] = {held0, held1};
    for (u32 n = 0; n < 2; ++n) {
      // The held word is in place before the hooks run, so a recording picks it up and a playback
      // can overwrite it. Tests read the word back afterwards to see which happened.
      memory.store32(kSideFighters[n] + 7032, held[n]);
      kelprun::AllegrexContext ctx{};
      // The first argument register carries the fighter, which is how the hooks tell the sides
      // apart. Two calls make one tick, so a battle's recording gains two records per tick.
      ctx.a0() = kSideFighters[n];
      watch_before_call(ctx, TALVOK_GUEST_PAD_ROUTINE);
      watch_after_call(ctx, TALVOK_GUEST_PAD_ROUTINE, 1);
    }
  }
  std::string command(const std::string& text, bool* answer = nullptr) {
    ::testing::internal::CaptureStdout();
    const bool taken = recorder_command(text);
    if (answer != nullptr) *answer = taken;
    return ::testing::internal::GetCapturedStdout();
  }
  std::string frame(u64 n) {
    // The frame number is set in both places, because messages take it from the GPU state while
    // the script is driven by the argument.
    gpu_state().frame_number = n;
    ::testing::internal::CaptureStdout();
    recorder_frame(n);
    return ::testing::internal::GetCapturedStdout();
  }
  // Records `ticks` ticks of slot 0 holding 0x10 + tick into recordings/name.brec.
  void record(const std::string& name, u32 ticks) {
    seat_fighters();
    // A rec command is refused outside a battle, so the fighters are seated and ticked once before
    // it is given.
    tick(0);
    command("rec " + name);
    for (u32 t = 0; t < ticks; ++t) tick(0x10 + t);
    tick(0);  // the tick after the last one recorded ends it
    command("stop");
  }
};

TEST_F(Recorder, CommandsOutsideABattleAreRefusedWithTheirMessages) {
  start(false);
  bool taken = true;
  EXPECT_EQ(command("rec", &taken), "[record] frame 0: rec\n[record] not in a battle: nothing to record\n");
  EXPECT_FALSE(taken);
  EXPECT_EQ(recorder_status_text(), "recording needs a battle");
  EXPECT_EQ(command("dance", &taken), "[record] frame 0: dance\n[record] unknown command\n");
  EXPECT_FALSE(taken);
  // Without a name the commands fall back to recording.brec in the recordings directory.
  const std::string missing = (dir.path() / "recordings" / "recording.brec").string();
  EXPECT_EQ(command("dummy", &taken),
            "[record] frame 0: dummy\n[record] " + missing + " is not a side's recording that can be read\n");
  EXPECT_EQ(recorder_status_text(), "cannot play recording.brec");
  // Stop is accepted even when nothing is running.
  EXPECT_TRUE(command("stop", &taken).starts_with("[record] frame 0: stop"));
  EXPECT_TRUE(taken);
}

TEST_F(Recorder, ASideRecordingStartsAtTheNextTickAndIsWrittenAtStop) {
  start(false);
  seat_fighters();
  tick(0);
  bool taken = false;
  command("rec take", &taken);
  EXPECT_TRUE(taken);
  // State 1 is reported as soon as the recording is armed, before its first tick.
  EXPECT_EQ(recorder_status().state, 1);
  tick(0x11);
  tick(0x12);
  tick(0x13);
  EXPECT_EQ(recorder_status_text(), "recording, 3 frames");
  const std::string path = (dir.path() / "recordings" / "take.brec").string();
  // The tick figure is the distance from the first record to the last: records at ticks 0, 1 and 2
  // give 3 blocks over 2 ticks.
  EXPECT_EQ(command("rec second"), "[record] frame 0: rec second\n[record] recording stopped: 3 pad blocks over 2 ticks, "
                                   "written to " + path + "\n")
      << "rec while recording writes the first and arms a new one";
  EXPECT_EQ(recorder_status().state, 1);
  BattleRecording read;
  ASSERT_TRUE(read_battle_recording(read, path));
  EXPECT_EQ(read.kind, RecordingKind::side);
  // Both fighters were ticked three times, but a side's recording keeps the blocks of slot 0
  // alone: 3 records, not 6.
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[0].tick, 0u);
  EXPECT_EQ(read.records[2].tick, 2u);
  EXPECT_EQ(read.records[1].input[8], 0x12) << "the held word of the block";
  // Computing the check word now gives the recorded value, because nothing it covers has changed
  // since tick 1.
  EXPECT_EQ(read.records[1].check_word, fighter_check_word(memory, kSideFighters[0]));
  // No tick came after the second recording was armed, so it holds no blocks; stop then reports
  // that and creates no file.
  const std::string stopped = command("stop");
  EXPECT_NE(stopped.find("recording stopped: 0 pad blocks over "), std::string::npos) << stopped;
  EXPECT_NE(stopped.find(" ticks, NOT written to " + (dir.path() / "recordings" / "second.brec").string()),
            std::string::npos)
      << stopped;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "recordings" / "second.brec"));
  EXPECT_EQ(recorder_status_text(), "nothing recorded");
}

TEST_F(Recorder, TheDummyPlaysTheRecordingAndLoopsWithoutAnEndMessage) {
  start(false);
  record("moves", 4);
  bool taken = false;
  command("dummy moves loop", &taken);
  ASSERT_TRUE(taken);
  EXPECT_EQ(recorder_status_text(), "playback starting");
  ::testing::internal::CaptureStdout();
  for (u32 t = 0; t < 10; ++t) {
    tick(0x99, 0);
    // The playback replaces the 0 just stored for slot 1. Ticks 0 to 3 give 0x10 to 0x13, and tick
    // 4 starts again at 0x10.
    EXPECT_EQ(memory.load32(kSideFighters[1] + 7032), 0x10 + t % 4) << "tick " << t;
    EXPECT_EQ(memory.load32(kSideFighters[0] + 7032), 0x99u) << "the player's own fighter is left alone";
  }
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "looping prints nothing";
  const RecorderStatus status = recorder_status();
  EXPECT_EQ(status.state, 2);
  EXPECT_EQ(status.target, 1);
  EXPECT_TRUE(status.loop);
  EXPECT_EQ(status.total, 4u);
  // The frame shown counts from 0: the last of the ten ticks is number 9, and 9 % 4 = 1.
  EXPECT_EQ(recorder_status_text(), "on the dummy, looping: frame 1 of 4");
  // The count of blocks runs on across loops, so it is 10 and not the position within the
  // recording.
  EXPECT_EQ(command("stop"), "[record] frame 0: stop\n[record] playback stopped: 10 pad blocks played (moves.brec)\n");
}

TEST_F(Recorder, PlayingOnThePlayerComparesCheckWordsAndFinishes) {
  start(false);
  record("self", 3);
  command("self self");
  ::testing::internal::CaptureStdout();
  // Three ticks play the recording; the fourth finds nothing left and prints the end message.
  for (u32 t = 0; t < 4; ++t) tick(0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[record] playback finished: 3 pad blocks played, 3 states checked, 0 differ (self.brec)\n");
  EXPECT_EQ(recorder_status().state, 0);

  command("self self");
  ::testing::internal::CaptureStdout();
  tick(0);
  // Changes x to 1.0 after tick 0 has been checked, so ticks 1 and 2 differ. The difference is
  // announced once, at the first of them, and the playback carries on to its end.
  memory.store32(kSideFighters[0] + 1280, 0x3F800000);  // the fighter stands elsewhere
  tick(0);
  tick(0);
  tick(0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "[record] the game is not where the recording was: first at tick 1, fighter 0\n"
            "[record] playback finished: 3 pad blocks played, 3 states checked, 2 differ, the first at tick 1 "
            "(self.brec)\n");
}

TEST_F(Recorder, AReplayNeedsABattlesRecording) {
  start(false);
  record("side", 2);
  std::filesystem::create_directories(dir.path() / "replays");
  // The file is put where replay looks for it, so the refusal comes from the kind of recording and
  // not from a missing file.
  std::filesystem::copy_file(dir.path() / "recordings" / "side.brec", dir.path() / "replays" / "side.brec");
  bool taken = true;
  const std::string out = command("replay side", &taken);
  EXPECT_FALSE(taken);
  EXPECT_NE(out.find((dir.path() / "replays" / "side.brec").string() + " is not a battle's recording that can be read"),
            std::string::npos);
}

TEST_F(Recorder, ABattleIsSavedAtItsEndFromSixtyRecordsAndReplays) {
  start(true);
  seat_fighters();
  for (u32 t = 0; t < 29; ++t) tick(t);  // 58 records
  leave_battle();
  EXPECT_EQ(frame(1), "");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "replays")) << "fewer than 60 records: no file";

  seat_fighters();
  // 40 ticks of two fighters make 80 records, above the limit of 60. The two sides get different
  // values.
  for (u32 t = 0; t < 40; ++t) tick(0x100 + t, 0x200 + t);
  leave_battle();
  const std::string out = frame(2);
  ASSERT_TRUE(out.starts_with("[record] battle of 40 ticks written to ")) << out;
  // The listed names carry no extension, so one can be passed straight to the replay command.
  const std::vector<std::string> saved = list_battle_recordings(dir.path() / "replays");
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_TRUE(saved[0].starts_with("battle-"));

  bool taken = false;
  command("replay " + saved[0], &taken);
  ASSERT_TRUE(taken);
  // A replay can be armed while no battle is running. It waits in state 3 and begins with the next
  // battle.
  EXPECT_EQ(recorder_status().state, 3);
  seat_fighters();
  ::testing::internal::CaptureStdout();
  // One tick more than was recorded, as the end is noticed on the tick after the last block. The
  // fighters have not moved since the recording, so the 80 check words agree.
  for (u32 t = 0; t < 41; ++t) tick(0, 0);
  const std::string played = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(played.starts_with("[record] replay of " + saved[0] + ".brec begins with this battle\n")) << played;
  EXPECT_NE(played.find("replay finished: 80 pad blocks played, 80 states checked, 0 differ"), std::string::npos)
      << played;
}

TEST_F(Recorder, TheScriptRunsItsCommandsAtTheirFrames) {
  // The middle entry has no frame number. It is passed over, and the stop after it still runs.
  start(true, "120:rec scripted;bad entry;600:stop");
  seat_fighters();
  tick(0);
  EXPECT_EQ(frame(119), "");
  EXPECT_EQ(frame(120), "[record] frame 120: rec scripted\n");
  tick(1);
  tick(2);
  EXPECT_EQ(recorder_status().count, 2u);
  const std::string out = frame(600);
  EXPECT_NE(out.find("recording stopped: 2 pad blocks over 1 ticks, written to"), std::string::npos) << out;
}

TEST_F(Recorder, AWatchedWordPrintsItsFirst400Changes) {
  // The address is written in hexadecimal without a prefix and must be set before start(), which
  // runs the setup.
  env.set("TALVOK_DEV_WATCH", "9100000");
  start(true);
  kelprun::AllegrexContext ctx{};
  ctx.ra() = 0x08812340;
  // Register 5 is the second argument register, hence the 7 in second place in the expected line.
  ctx.gpr(5) = 7;
  ::testing::internal::CaptureStdout();
  // Counting starts at 1 because the word starts at 0: the first pass is then already a change.
  // 500 changes against a limit of 400 lines leave 100 unprinted.
  for (u32 i = 1; i <= 500; ++i) {
    watch_before_call(ctx, 0x08900000);
    // The store falls between the two hooks, so the change is put down to the call that has just
    // returned.
    memory.store32(0x09100000, i);
    watch_after_call(ctx, 0x08900000, 3);
  }
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 400);
  EXPECT_TRUE(out.starts_with("[watch] 9100000: 0 -> 1 seen after the call to 8900000 returned (ra 8812340, arguments "
                              "0 7 0 0, depth 3, frame 0)\n"))
      << out.substr(0, 200);
}

}  // namespace
}  // namespace talvok
