// The training tools on the test disc's training battle (the mode menu's third row), one
// TalvokNative child in developer mode: the pad's fighter walks up to the standing dummy (the
// computer's fighter, which nothing drives) and punches it; at frame 720 the recorder's "reset"
// puts both back where the battle started them, which also ends the punch's exchange on the
// frame meter; from frame 760 a side recording made at 30 ticks a second plays on the dummy in
// the 60 Hz game, each record for two ticks; START then leaves the battle for the title.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "demo_child.h"
#include "held_buttons.h"
#include "recorder_log.h"
#include "support/temp_dir.h"
#include "talvok/training/battle_recording.h"
#include "talvok_guest_addresses.h"

namespace {

using namespace demo_held;

namespace fs = std::filesystem;

using demo_child::has;
using demo_child::lines_of;
using demo_child::read_text;
using LogRow = demo_child::RecorderLogRow;

// The training battle; the pad's fighter walks forward (right) to the dummy and punches it
// (square); START at the end.
const std::string kWalkUpAndPunch = demo_child::kTrainingStart + ",10700-11300:RIGHT,11700-11800:SQUARE";
const std::string kTrainingInput = kWalkUpAndPunch + ",15200-15400:START";
constexpr int kResetFrame = 720, kPlayFrame = 760;
constexpr const char* kResetThenSlowScript = "720:reset;760:dummy slow";
// Well past the playback's end: the cap's frame moves as the game's code changes.
constexpr const char* kTrainingModeDispatches = "390000";
// Memory dumps: the battle's start (poses captured), before the reset and after it, and the
// title after START.
constexpr int kStartDump = 540, kBeforeResetDump = 720, kAfterResetDump = 722, kTitleDump = 960;

constexpr uint32_t kPosition = 1280, kFacing = 1328;

// The side recording played on the dummy: 30 ticks at 30 a second, the held word walking one
// way, standing, then walking the other (its last record still holds a direction).
constexpr uint32_t kSlowTicks = 30;
uint32_t slow_held(uint32_t tick) { return tick < 10 ? 0x8 : tick < 20 ? 0x0 : 0x4; }

talvok::BattleRecording slow_recording() {
  talvok::BattleRecording recording;
  recording.kind = talvok::RecordingKind::side;
  recording.rate = 30;
  recording.ticks = kSlowTicks;
  for (uint32_t tick = 0; tick < kSlowTicks; ++tick) {
    talvok::FighterStateRecord record;
    record.tick = tick;
    const uint32_t held = slow_held(tick), pressed = tick == 0 || slow_held(tick - 1) != held ? held : 0;
    std::memcpy(record.input.data() + 8, &held, 4);
    std::memcpy(record.input.data() + 12, &pressed, 4);
    recording.add(record);
  }
  return recording;
}

struct UserWords {
  std::vector<char> bytes;
  uint32_t word(uint32_t address) const {
    uint32_t value = 0;
    const std::size_t offset = address - 0x08800000u;
    if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
    return value;
  }
  uint32_t fighter(int slot) const { return word(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot + 4); }
};

// A fighter's pose words: x, y, z and the facing.
std::vector<uint32_t> pose_words(const UserWords& m, int slot) {
  const uint32_t f = m.fighter(slot);
  return {m.word(f + kPosition), m.word(f + kPosition + 4), m.word(f + kPosition + 8), m.word(f + kFacing)};
}

class DemoTrainingMode : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    run_ = new Run;
    const fs::path dir = run_->dir.path();
    ASSERT_TRUE(talvok::write_battle_recording(slow_recording(), dir / "recordings" / "slow.brec"));
    std::string dumps;
    for (int frame : {kStartDump, kBeforeResetDump, kAfterResetDump, kTitleDump}) {
      dumps += (dumps.empty() ? "" : ",") + std::to_string(frame) + "=" + memory_file(frame).string();
    }
    run_->child = demo_child::run(dir, kTrainingModeDispatches,
                                  {{"TALVOK_INPUT_SCRIPT", kTrainingInput},
                                   {"TALVOK_DEV_REC_DIR", dir.string()},
                                   {"TALVOK_DEV_REC_SCRIPT", kResetThenSlowScript},
                                   {"TALVOK_DEV_REC_LOG", (dir / "recorder.csv").string()},
                                   {"TALVOK_DEV_METER_SHOT", "1"},  // the frame data panel on
                                   {"TALVOK_DEV_METER_LOG", (dir / "meter.csv").string()},
                                   {"TALVOK_MEMORY_DUMP", dumps}});
  }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(run_->child.exit_code, 0) << run_->child.out << run_->child.err; }

  static fs::path memory_file(int frame) { return run_->dir.path() / ("memory_" + std::to_string(frame) + ".bin"); }
  static UserWords memory(int frame) {
    std::ifstream in(memory_file(frame), std::ios::binary);
    return {std::vector<char>(std::istreambuf_iterator<char>(in), {})};
  }
  static const std::string& out() { return run_->child.out; }
  static std::vector<LogRow> recorder_log() { return demo_child::recorder_log_rows(run_->dir.path() / "recorder.csv"); }
  // The first frame at which the pad's fighter holds square.
  static int punch_frame() {
    for (const LogRow& row : recorder_log()) {
      if (row.slot == 0 && (row.held & kSquare) != 0) return row.frame;
    }
    return -1;
  }

  struct Run {
    test_support::TempDir dir;
    test_support::ChildResult child;
  };
  static Run* run_;
};
DemoTrainingMode::Run* DemoTrainingMode::run_ = nullptr;

TEST_F(DemoTrainingMode, TheThirdRowStartsATrainingBattleWithoutAClockAgainstTheComputersDummy) {
  EXPECT_TRUE(has(out(), "[replay] battle begins: mode 8 (training), stage 0, la0 vs shn, 60 Hz")) << out();
  const UserWords m = memory(kStartDump);
  ASSERT_EQ(m.bytes.size(), 24u << 20);
  EXPECT_EQ(m.word(TALVOK_GUEST_GAME_MODE_WORD), 8u);
  EXPECT_EQ(static_cast<int32_t>(m.word(TALVOK_GUEST_BATTLE_STATE + 68)), -1) << "the round has no clock";
  EXPECT_NE(m.word(m.fighter(1) + 11108), 0u) << "the dummy is the computer's, as the game's training sets it";
  // The dummy stands where the battle placed it until the punch lands.
  const int punch = punch_frame();
  ASSERT_GT(punch, 0) << "the pad's fighter punched";
  std::size_t standing = 0;
  for (const LogRow& row : recorder_log()) {
    if (row.slot != 1 || row.frame > punch) continue;
    EXPECT_EQ(row.x, 0x3FC00000u) << "frame " << row.frame;
    ++standing;
  }
  EXPECT_GT(standing, 100u);
  const UserWords before = memory(kBeforeResetDump);
  EXPECT_NE(before.word(before.fighter(1) + 636), 0u) << "the punch landed on the dummy";
}

TEST_F(DemoTrainingMode, TheResetRequestPutsBothFightersAtTheirCapturedPoses) {
  const UserWords start = memory(kStartDump), before = memory(kBeforeResetDump), after = memory(kAfterResetDump);
  EXPECT_EQ(pose_words(start, 0), (std::vector<uint32_t>{0xBFC00000u, 0, 0, 0x4000u})) << "-1.5, facing 90 degrees";
  EXPECT_EQ(pose_words(start, 1), (std::vector<uint32_t>{0x3FC00000u, 0, 0, 0xFFFFC000u})) << "1.5, facing 270 degrees";
  for (int slot = 0; slot < 2; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(after.fighter(slot), start.fighter(slot));
    EXPECT_NE(pose_words(before, slot)[0], pose_words(start, slot)[0]) << "moved: walked up, or knocked back";
    EXPECT_EQ(pose_words(after, slot), pose_words(start, slot));
  }
  EXPECT_TRUE(has(out(), "[record] frame 720: reset\n")) << out();
  EXPECT_TRUE(has(out(), "[training] frame 720: both fighters put back where the battle started them, to "
                         "(-1.500, 0.000, 0.000) and (1.500, 0.000, 0.000)\n"))
      << out();
}

// The demo's punch opens its attack window 4 frames after the press for end - start + 2 = 3
// frames (the window from frame 4 to 5); then the set stays ended (recovery) until the reset
// clears it, which ends the exchange. The dummy shows no stun or guard, so there is no
// advantage. At 60 Hz the log halves the counts.
TEST_F(DemoTrainingMode, TheFrameMeterMeasuresTheDemosPunchInThirtyASecondFrames) {
  const int pressed = punch_frame();
  ASSERT_GT(pressed, 0) << "the pad's fighter punched";
  constexpr int kStartup = 4, kActive = 3;
  const int recovery = kResetFrame - (pressed + kStartup + kActive);
  const std::string line = std::to_string(kResetFrame) + "," + std::to_string(kStartup / 2) + "," +
                           std::to_string(kActive / 2) + "," + std::to_string(recovery / 2) + ",64,0,0,0,0,0,0,0,0,1";
  const std::vector<std::string> lines = lines_of(read_text(run_->dir.path() / "meter.csv"));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "frame,p_startup,p_active,p_recovery,p_state,o_startup,o_active,o_recovery,o_state,p_stunned,o_stunned,"
            "has_advantage,advantage,attackers");
  EXPECT_EQ(lines[1], line) << "pressed at frame " << pressed;
}

TEST_F(DemoTrainingMode, AThirtyHertzRecordingPlaysOnTheDummyForTwiceItsTicks) {
  EXPECT_TRUE(has(out(), "[record] frame 760: dummy slow\n")) << out();
  EXPECT_TRUE(has(out(), "[record] playback finished: " + std::to_string(2 * kSlowTicks) + " pad blocks played (slow.brec)"))
      << out();
  std::vector<LogRow> dummy;
  for (const LogRow& row : recorder_log()) {
    if (row.slot == 1 && row.frame >= kPlayFrame) dummy.push_back(row);
  }
  ASSERT_GT(dummy.size(), 2 * kSlowTicks);
  for (uint32_t t = 0; t < 2 * kSlowTicks; ++t) {
    EXPECT_EQ(dummy[t].tick, dummy[0].tick + t);
    EXPECT_EQ(dummy[t].held, slow_held(t / 2)) << "playback tick " << t << ", frame " << dummy[t].frame;
  }
  EXPECT_EQ(dummy[2 * kSlowTicks].held, 0u) << "the dummy's own idle pad after the end";
}

TEST_F(DemoTrainingMode, StartLeavesTheBattleForTheTitle) {
  EXPECT_TRUE(has(out(), "[smart-ai] battle over")) << out();
  const UserWords title = memory(kTitleDump);
  ASSERT_EQ(title.bytes.size(), 24u << 20) << "the run reached frame " << kTitleDump;
  for (int slot = 0; slot < 2; ++slot) {
    EXPECT_EQ(title.word(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot), 0u) << "slot " << slot << " given back";
  }
}

// Five punches knock the dummy out (450 life, 100 a punch): K.O., and after the banner the next
// round starts from the fighters' places with the dummy's life back, no round counted and the
// match not decided.
TEST(DemoTrainingModeRounds, AKnockOutStartsTheNextRoundWithoutDecidingTheMatch) {
  constexpr int kDump = 1190;
  constexpr uint32_t kMatchDecided = 0x8;
  test_support::TempDir dir;
  const fs::path dump = dir.path() / "memory.bin";
  const std::string input = kWalkUpAndPunch +
                            ",12400-12700:RIGHT,12800-12900:SQUARE,13500-13800:RIGHT,13900-14000:SQUARE,"
                            "14700-15000:RIGHT,15100-15200:SQUARE,15700-16200:RIGHT,16300-16400:SQUARE";
  const test_support::ChildResult child =
      demo_child::run(dir.path(), "670000",
                      {{"TALVOK_INPUT_SCRIPT", input}, {"TALVOK_MEMORY_DUMP", std::to_string(kDump) + "=" + dump.string()}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  std::ifstream in(dump, std::ios::binary);
  const UserWords m{std::vector<char>(std::istreambuf_iterator<char>(in), {})};
  ASSERT_EQ(m.bytes.size(), 24u << 20);
  EXPECT_EQ(m.word(TALVOK_GUEST_GAME_MODE_WORD), 8u);
  const uint32_t battle = TALVOK_GUEST_BATTLE_STATE;
  EXPECT_EQ(m.word(battle + 32) & kMatchDecided, 0u);
  const int32_t round_ticks = static_cast<int32_t>(m.word(battle + 120));
  EXPECT_GT(round_ticks, 0);
  EXPECT_LT(round_ticks, kDump - kStartDump - 300) << "a later round than the first";
  const uint32_t dummy = m.fighter(1);
  EXPECT_EQ(m.word(dummy + 628), 450u) << "the dummy's life";
  EXPECT_EQ(m.word(dummy + 636), 0u) << "its damage taken back";
  for (int slot = 0; slot < 2; ++slot) EXPECT_EQ(m.word(m.fighter(slot) + 11312), 0u) << "no round won, slot " << slot;
}

}  // namespace
