// The replay player on the built-in test disc, three TalvokNative children in developer mode:
// the first plays the demo's free battle and records it (autosaved into TALVOK_REPLAY_DIR
// when the next battle begins); the second plays the file from the title, fighter for fighter
// and tick for tick where the first was, every check tick equal; the third plays a copy with
// one button word changed and stops at the first check tick after it, then leaves the battle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "demo_child.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using demo_child::kTwoBattles;
constexpr int kTicks = demo_child::kBattleTicks, kChecks = demo_child::kBattleChecks;

using demo_child::has;
using demo_child::lines_of;
using demo_child::read_text;
using demo_child::run;

class DemoReplay : public ::testing::Test {
 protected:
  // Run 1, once for the suite: the recording, its replay file and its per-tick log.
  static void SetUpTestSuite() {
    recorded_ = new Recorded;
    test_support::TempDir& dir = recorded_->dir;
    recorded_->child = run(dir.path(), "600000",
                           {{"TALVOK_INPUT_SCRIPT", kTwoBattles},
                            {"TALVOK_DEV_REPLAY_AUTOSAVE", "1"},
                            {"TALVOK_DEV_REPLAY_LOG", (dir.path() / "record.log").string()}});
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir.path() / "replays", ec)) recorded_->files.push_back(entry.path());
    recorded_->log = lines_of(read_text(dir.path() / "record.log"));
  }
  static void TearDownTestSuite() {
    delete recorded_;
    recorded_ = nullptr;
  }

  struct Recorded {
    test_support::TempDir dir;
    test_support::ChildResult child;
    std::vector<fs::path> files;
    std::vector<std::string> log;  // a line per fighter and tick, both battles
  };
  static Recorded* recorded_;

  const fs::path& replay() const { return recorded_->files.at(0); }
};

DemoReplay::Recorded* DemoReplay::recorded_ = nullptr;

TEST_F(DemoReplay, TheFreeBattleIsRecordedToItsEndAndAutosaved) {
  const std::string& out = recorded_->child.out;
  ASSERT_EQ(recorded_->child.exit_code, 0) << out << recorded_->child.err;
  EXPECT_TRUE(has(out, "[replay] battle begins: mode 10 (mode), stage 0, la0 vs shn, 60 Hz (frame 409)\n")) << out;
  // The demo's rounds end at the knock-out with no fighter input after it: the match is
  // finished by the next battle's beginning, decided at its last tick.
  EXPECT_TRUE(has(out, "[replay] match finished: " + std::to_string(kTicks) + " ticks, decided at " +
                           std::to_string(kTicks - 1) + ", winner none (frame 1545)\n"))
      << out;
  ASSERT_EQ(recorded_->files.size(), 1u) << "one replay, no temporary left";
  EXPECT_EQ(replay().extension(), ".qrnr");
  EXPECT_TRUE(has(out, "[replay] saved " + replay().string() + "\n")) << out;
  const std::string file = read_text(replay());
  for (const std::string& line : {std::string("rate 60\n"), std::string("mode 10 mode\n"), std::string("stage 0\n"),
                                  std::string("start battle\n"),
                                  std::string("fighter 0 side 0 character 1 la0 control human\n"),
                                  std::string("fighter 1 side 1 character 2 shn control cpu\n"),
                                  "ticks " + std::to_string(kTicks) + "\n",
                                  "decided " + std::to_string(kTicks - 1) + "\n"}) {
    EXPECT_TRUE(has(file, line)) << line;
  }
  EXPECT_GT(recorded_->log.size(), 2u * kTicks) << "the second battle's ticks follow the first's";
}

TEST_F(DemoReplay, PlayedFromTheTitleEveryFighterIsWhereTheRecordingWasAtEveryTick) {
  ASSERT_FALSE(recorded_->files.empty());
  test_support::TempDir dir;
  const fs::path log = dir.path() / "play.log";
  // Stopped once the played battle is over and the title shows again.
  const test_support::ChildResult child =
      run(dir.path(), "300000", {{"TALVOK_DEV_REPLAY_PLAY", replay().string()}, {"TALVOK_DEV_REPLAY_LOG", log.string()}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  const std::string name = replay().filename().string();
  EXPECT_TRUE(has(child.out, "[replay] " + name + " waits for its battle\n")) << child.out;
  EXPECT_TRUE(has(child.out, "[replay] launched from the main menu (frame 22)\n")) << child.out;
  EXPECT_TRUE(has(child.out, "[replay] playing " + name + ": " + std::to_string(kTicks) + " ticks at 60 Hz (frame 22)\n")) << child.out;
  EXPECT_FALSE(has(child.out, "not the same")) << child.out;
  EXPECT_TRUE(std::regex_search(child.out, std::regex("\\[replay\\] playback of " + std::regex_replace(name, std::regex("[.]"), "\\.") +
                                                      " stopped when the run ended: " + std::to_string(kChecks) +
                                                      " checks, 0 different \\(frame [0-9]+\\)\n")))
      << child.out;
  // Each line: tick, slot, the input words, the check word, action, state, flags, x, the
  // random word: the played battle's lines are the recorded battle's, one for one.
  const std::vector<std::string> played = lines_of(read_text(log));
  ASSERT_EQ(played.size(), 2u * kTicks);
  ASSERT_GE(recorded_->log.size(), played.size());
  for (std::size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], recorded_->log[i]) << "line " << i;
}

TEST_F(DemoReplay, AChangedButtonWordStopsThePlaybackAtTheNextCheckTickAndLeavesTheBattle) {
  ASSERT_FALSE(recorded_->files.empty());
  test_support::TempDir dir;
  // Tick 59: the pad's fighter steps back; the copy has it stand.
  std::string text = read_text(replay());
  const std::string step_back = "\ni 59 0 00000004 ";
  const std::size_t at = text.find(step_back);
  ASSERT_NE(at, std::string::npos);
  text.replace(at, step_back.size(), "\ni 59 0 00000000 ");
  const fs::path changed = dir.path() / "changed.qrnr";
  std::ofstream(changed, std::ios::binary) << text;
  const test_support::ChildResult child = run(
      dir.path(), "120000", {{"TALVOK_DEV_REPLAY_PLAY", changed.string()}, {"TALVOK_DEV_REPLAY_LEAVE", "0"}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  const std::string& out = child.out;
  // Checks at ticks 0 and 30 agree; tick 60 (the first second) does not: the first slot's
  // check word differs, the second's and the random word do not.
  const std::size_t mismatch = out.find("[replay] not the same at tick 60: recorded ");
  ASSERT_NE(mismatch, std::string::npos) << out;
  const std::vector<std::string> words = lines_of(out.substr(mismatch));
  std::smatch m;
  ASSERT_TRUE(std::regex_match(words[0], m,
                               std::regex("\\[replay\\] not the same at tick 60: recorded ([0-9a-f]{8}) ([0-9a-f]{8}) "
                                          "00000000 00000000 ([0-9a-f]{8}), now ([0-9a-f]{8}) ([0-9a-f]{8}) "
                                          "00000000 00000000 ([0-9a-f]{8})")))
      << words[0];
  EXPECT_NE(m[1], m[4]);
  EXPECT_EQ(m[2], m[5]);
  EXPECT_EQ(m[3], m[6]);
  EXPECT_EQ(words[1].rfind("[replay] slot 0 words now: ", 0), 0u) << words[1];
  EXPECT_TRUE(std::regex_match(words[2], std::regex("\\[replay\\] playback of changed\\.qrnr stopped: the game is not "
                                                    "where the recording was: 3 checks, 1 different \\(frame 84\\)")))
      << words[2];
  EXPECT_EQ(words[3], "[replay] leaving the battle (frame 85)");
  EXPECT_FALSE(has(out, "could not leave the battle")) << out;
}

}  // namespace
