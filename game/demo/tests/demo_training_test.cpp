// The battle recorder on the test disc's free battle, TalvokNative children in developer mode
// with a recorder script: the pad's side is recorded from frame 450 to 600 and played on the
// dummy (the computer's side) in a loop from 620 to 800, block for block; the whole battle's
// recording, saved when the battle ends, replays in a second run with every check word equal;
// a copy whose pad side walks forward for a second instead of back replays with its first
// different state right after the change; and two recording runs write the same files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "demo_child.h"
#include "recorder_log.h"
#include "support/temp_dir.h"
#include "talvok/training/battle_recording.h"

namespace {

namespace fs = std::filesystem;

using demo_child::has;
using demo_child::read_text;
using LogRow = demo_child::RecorderLogRow;

// Well past the playback's stop at frame 800: the cap's frame moves as the game's code changes.
constexpr const char* kRecorderDispatches = "520000";
constexpr const char* kRecordThenLoopScript = "450:rec walk;600:stop;620:dummy walk loop;800:stop";
constexpr int kPlayCommandFrame = 620, kPlayStopFrame = 800;
// Up to READY: the battle is the replay's to play.
constexpr const char* kMenusOnly = "3700-3900:START,4700-4900:CIRCLE,5700-5900:CIRCLE,6700-6900:CIRCLE,7700-7900:CIRCLE";

uint32_t held_word(const talvok::FighterStateRecord& record) {
  uint32_t word = 0;
  std::memcpy(&word, record.input.data() + 8, 4);
  return word;
}

struct RecorderRun {
  test_support::TempDir dir;
  test_support::ChildResult child;

  fs::path side_file() const { return dir.path() / "recordings" / "walk.brec"; }
  // The one battle recording the run saved.
  fs::path battle_file() const {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir.path() / "replays", ec)) {
      if (entry.path().filename().string().starts_with("battle-")) found.push_back(entry.path());
    }
    EXPECT_EQ(found.size(), 1u) << child.out;
    return found.empty() ? fs::path() : found[0];
  }
};

void play_recorder(RecorderRun& run, const std::string& input, const std::string& script) {
  run.child = demo_child::run(run.dir.path(), kRecorderDispatches,
                              {{"TALVOK_INPUT_SCRIPT", input},
                               {"TALVOK_DEV_REPLAYS", "1"},  // battles saved at their end
                               {"TALVOK_DEV_REC_DIR", run.dir.path().string()},
                               {"TALVOK_DEV_REC_SCRIPT", script},
                               {"TALVOK_DEV_REC_LOG", (run.dir.path() / "recorder.csv").string()}});
}

// Plays `battle` as a replay in a run of its own and answers the recorder's closing line.
std::string replayed(const talvok::BattleRecording& battle) {
  RecorderRun run;
  EXPECT_TRUE(talvok::write_battle_recording(battle, run.dir.path() / "replays" / "fight.brec"));
  play_recorder(run, kMenusOnly, "1:replay fight");
  EXPECT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  EXPECT_TRUE(has(run.child.out, "[record] replay of fight.brec begins with this battle")) << run.child.out;
  const std::regex ended(R"(\[record\] replay ended with the battle: [^\n]*)");
  std::smatch match;
  return std::regex_search(run.child.out, match, ended) ? match.str() : "no closing line:\n" + run.child.out;
}

class DemoTraining : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    recorded_ = new RecorderRun;
    play_recorder(*recorded_, demo_child::kFreeBattle, kRecordThenLoopScript);
  }
  static void TearDownTestSuite() {
    delete recorded_;
    recorded_ = nullptr;
  }
  static RecorderRun* recorded_;
};
RecorderRun* DemoTraining::recorded_ = nullptr;

TEST_F(DemoTraining, TheSidesRecordingPlaysOnTheDummyBlockForBlockAndLoops) {
  const RecorderRun& run = *recorded_;
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  talvok::BattleRecording side;
  ASSERT_TRUE(talvok::read_battle_recording(side, run.side_file())) << run.child.out;
  EXPECT_EQ(side.kind, talvok::RecordingKind::side);
  ASSERT_GT(side.ticks, 100u);
  const std::string stopped = "[record] recording stopped: " + std::to_string(side.records.size()) + " pad blocks over " +
                              std::to_string(side.ticks) + " ticks, written to " + run.side_file().string();
  EXPECT_TRUE(has(run.child.out, stopped)) << stopped << "\n" << run.child.out;
  std::size_t pressed = 0;
  for (const talvok::FighterStateRecord& record : side.records) {
    EXPECT_EQ(record.slot, 0u) << "the pad's side";
    if (held_word(record) != 0) ++pressed;
  }
  EXPECT_GT(pressed, 30u) << "the recording holds the walk back";

  // Playback starts with the tick of the command's frame: from then to the stop's, the dummy's held
  // word at playback tick t is the recording's at t modulo its length.
  const std::vector<LogRow> rows = demo_child::recorder_log_rows(run.dir.path() / "recorder.csv");
  uint64_t start = 0;
  std::size_t played = 0, looped = 0;
  for (const LogRow& row : rows) {
    if (row.slot != 1 || row.frame < kPlayCommandFrame || row.frame >= kPlayStopFrame) continue;
    if (played == 0) start = row.tick;
    const uint64_t t = (row.tick - start) % side.ticks;
    if (row.tick - start >= side.ticks) ++looped;
    const talvok::FighterStateRecord* record = side.find(static_cast<uint32_t>(t), 0);
    ASSERT_NE(record, nullptr) << "tick " << t;
    EXPECT_EQ(row.held, held_word(*record)) << "frame " << row.frame << ", playback tick " << t;
    ++played;
  }
  EXPECT_GT(looped, 0u) << "the playback runs past the recording's end";
  EXPECT_TRUE(has(run.child.out, "[record] playback stopped: " + std::to_string(played) + " pad blocks played (walk.brec)"))
      << played << "\n" << run.child.out;
}

TEST_F(DemoTraining, TheBattlesRecordingReplaysEveryCheckWordAndAChangedInputIsFoundAtOnce) {
  const RecorderRun& run = *recorded_;
  ASSERT_EQ(run.child.exit_code, 0) << run.child.out << run.child.err;
  talvok::BattleRecording battle;
  ASSERT_TRUE(talvok::read_battle_recording(battle, run.battle_file()));
  EXPECT_EQ(battle.kind, talvok::RecordingKind::battle);
  EXPECT_TRUE(has(run.child.out, "[record] battle of " + std::to_string(battle.ticks) + " ticks written to " +
                                     run.battle_file().string()))
      << run.child.out;
  const std::size_t records = battle.records.size();
  EXPECT_EQ(replayed(battle), "[record] replay ended with the battle: " + std::to_string(records) + " pad blocks played, " +
                                  std::to_string(records) + " states checked, 0 differ (fight.brec)");

  // The replay writes each fighter's recorded input block: the walk back's first second
  // turned into a walk forward (held 0x4 back, 0x8 forward) moves the pad's fighter the other
  // way, and the next tick's check word is no longer the recorded one.
  constexpr uint32_t kBack = 0x4, kForward = 0x8;
  uint32_t changed = 0;
  for (const talvok::FighterStateRecord& record : battle.records) {
    if (record.slot == 0 && (held_word(record) & kBack) != 0) {
      changed = record.tick;
      break;
    }
  }
  ASSERT_GT(changed, 0u) << "the pad walks back in the round";
  talvok::BattleRecording altered;
  altered.kind = battle.kind;
  altered.ticks = battle.ticks;
  altered.rate = battle.rate;
  altered.samples = battle.samples;
  for (talvok::FighterStateRecord record : battle.records) {
    if (record.slot == 0 && record.tick >= changed && record.tick < changed + 60) {
      const uint32_t held = (held_word(record) & ~kBack) | kForward;
      std::memcpy(record.input.data() + 8, &held, 4);
    }
    altered.add(record);
  }
  const std::string text = replayed(altered);
  const std::regex differ(R"(, ([0-9]+) differ, the first at tick ([0-9]+) \(fight\.brec\))");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(text, match, differ)) << text;
  EXPECT_GT(std::stoi(match[1]), 0);
  EXPECT_GE(std::stoul(match[2]), changed) << "not before the change";
  EXPECT_LE(std::stoul(match[2]), changed + 2) << "found at once";
}

TEST_F(DemoTraining, TwoRecordingRunsWriteTheSameFiles) {
  RecorderRun again;
  play_recorder(again, demo_child::kFreeBattle, kRecordThenLoopScript);
  ASSERT_EQ(again.child.exit_code, 0) << again.child.out << again.child.err;
  EXPECT_EQ(read_text(again.side_file()), read_text(recorded_->side_file()));
  EXPECT_EQ(read_text(again.battle_file()), read_text(recorded_->battle_file()));
  EXPECT_EQ(read_text(again.dir.path() / "recorder.csv"), read_text(recorded_->dir.path() / "recorder.csv"));
}

}  // namespace
