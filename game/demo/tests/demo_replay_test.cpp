// The replay player on the built-in test disc, TalvokNative children in developer mode: the
// first plays the demo's free battle and records it to the match's decision (autosaved into
// TALVOK_REPLAY_DIR when the battle is taken down); the second plays the file from the title,
// fighter for fighter and tick for tick where the first was, every check tick equal, until
// the battle ends; the third plays a copy with one button word changed, stops at the first
// check tick after it and leaves the battle once the game has taken it down. Two more: a
// playback left at its end, then a battle of the user's own recorded after it; and a rematch
// asked for on the result, recorded from the fighting point as a match of its own.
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

using demo_child::kRematch;
using demo_child::kTwoBattles;
constexpr int kTicks = demo_child::kBattleTicks, kDecided = demo_child::kBattleDecided,
              kChecks = demo_child::kBattleChecks;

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
    recorded_->child = run(dir.path(), "730000",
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
  // The game marks the match decided at the winning knock-out; the recording ends when the
  // battle's fighters are gone, before the second battle begins.
  const std::size_t decided = out.find("[replay] match decided at tick " + std::to_string(kDecided) + ", winner 1 (frame 1082)\n");
  const std::size_t finished = out.find("[replay] match finished: " + std::to_string(kTicks) + " ticks, decided at " +
                                        std::to_string(kDecided) + ", winner side 1 (frame 1290)\n");
  const std::size_t second = out.find("[replay] battle begins: mode 10 (mode), stage 0, la0 vs shn, 60 Hz (frame 1545)\n");
  ASSERT_NE(decided, std::string::npos) << out;
  ASSERT_NE(finished, std::string::npos) << out;
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_LT(decided, finished);
  EXPECT_LT(finished, second);
  ASSERT_EQ(recorded_->files.size(), 1u) << "one replay, no temporary left";
  EXPECT_EQ(replay().extension(), ".qrnr");
  EXPECT_TRUE(has(out, "[replay] saved " + replay().string() + "\n")) << out;
  const std::string file = read_text(replay());
  for (const std::string& line : {std::string("rate 60\n"), std::string("mode 10 mode\n"), std::string("stage 0\n"),
                                  std::string("start battle\n"),
                                  std::string("fighter 0 side 0 character 1 la0 control human\n"),
                                  std::string("fighter 1 side 1 character 2 shn control cpu\n"),
                                  "ticks " + std::to_string(kTicks) + "\n",
                                  "decided " + std::to_string(kDecided) + "\n", std::string("winner side 1\n")}) {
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
      run(dir.path(), "770000", {{"TALVOK_DEV_REPLAY_PLAY", replay().string()}, {"TALVOK_DEV_REPLAY_LOG", log.string()}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  const std::string name = replay().filename().string();
  EXPECT_TRUE(has(child.out, "[replay] " + name + " waits for its battle\n")) << child.out;
  EXPECT_TRUE(has(child.out, "[replay] launched from the main menu (frame 70)\n")) << child.out;
  EXPECT_TRUE(has(child.out, "[replay] playing " + name + ": " + std::to_string(kTicks) + " ticks at 60 Hz (frame 70)\n")) << child.out;
  EXPECT_FALSE(has(child.out, "not the same")) << child.out;
  EXPECT_TRUE(std::regex_search(child.out, std::regex("\\[replay\\] playback of " + std::regex_replace(name, std::regex("[.]"), "\\.") +
                                                      " ended with the battle: " + std::to_string(kChecks) +
                                                      " checks, 0 different \\(frame 951\\)\n")))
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
  // Left: the battle plays on without input until the game takes it down.
  const test_support::ChildResult child = run(
      dir.path(), "770000", {{"TALVOK_DEV_REPLAY_PLAY", changed.string()}, {"TALVOK_DEV_REPLAY_LEAVE", "0"}});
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
                                                    "where the recording was: 3 checks, 1 different \\(frame 132\\)")))
      << words[2];
  EXPECT_EQ(words[3], "[replay] leaving the battle (frame 133)");
  EXPECT_TRUE(has(out, "[replay] left the battle after 727 frames (frame 859)\n")) << out;
  EXPECT_FALSE(has(out, "could not leave the battle")) << out;
}

TEST_F(DemoReplay, AfterAPlaybackLeftAtItsEndTheUsersOwnBattleIsRecordedToItsDecision) {
  ASSERT_FALSE(recorded_->files.empty());
  test_support::TempDir dir;
  // From the title again: START, the free battle and READY, each confirmed.
  const test_support::ChildResult child = run(
      dir.path(), "1270000",
      {{"TALVOK_DEV_REPLAY_PLAY", replay().string()},
       {"TALVOK_DEV_REPLAY_LEAVE", "0"},
       {"TALVOK_INPUT_SCRIPT", "17700-17900:START,18700-18900:CIRCLE,19700-19900:CIRCLE,20700-20900:CIRCLE,21700-21900:CIRCLE"}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  const std::string& out = child.out;
  const std::string name = replay().filename().string();
  const std::size_t at = out.find("[replay] playback of " + name + " ended with the battle: " + std::to_string(kChecks) +
                                  " checks, 0 different (frame 951)\n");
  ASSERT_NE(at, std::string::npos) << out;
  std::vector<std::string> lines;
  for (const std::string& line : lines_of(out.substr(at))) {
    if (line.rfind("[replay] ", 0) == 0) lines.push_back(line);  // the player's own lines, in order
  }
  ASSERT_GE(lines.size(), 6u) << out;
  EXPECT_EQ(lines[1], "[replay] leaving the battle (frame 952)");
  EXPECT_EQ(lines[2], "[replay] left the battle after 1 frames (frame 952)");
  EXPECT_EQ(lines[3], "[replay] battle begins: mode 10 (mode), stage 0, la0 vs shn, 60 Hz (frame 1245)");
  EXPECT_EQ(lines[4], "[replay] match decided at tick 577, winner 1 (frame 1824)");
  EXPECT_EQ(lines[5], "[replay] match finished: 786 ticks, decided at 577, winner side 1 (frame 2032)");
}

TEST_F(DemoReplay, ARematchOnTheResultFinishesTheMatchAndIsRecordedFromTheFightingPointAsItsOwn) {
  test_support::TempDir dir;
  const test_support::ChildResult child =
      run(dir.path(), "1270000", {{"TALVOK_INPUT_SCRIPT", kRematch}, {"TALVOK_DEV_REPLAY_AUTOSAVE", "1"}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  const std::string& out = child.out;
  const std::size_t first = out.find("[replay] match finished: 778 ticks, decided at " + std::to_string(kDecided) +
                                     ", winner side 1 (frame 1187)\n");
  const std::size_t rematch = out.find("[replay] rematch begins (frame 1187)\n");
  const std::size_t second = out.find("[replay] match finished: 812 ticks, decided at 603, winner side 1 (frame 2000)\n");
  ASSERT_NE(first, std::string::npos) << out;
  ASSERT_NE(rematch, std::string::npos) << out;
  ASSERT_NE(second, std::string::npos) << out;
  EXPECT_LT(first, rematch);
  EXPECT_LT(rematch, second);
  EXPECT_TRUE(has(out, "[replay] match decided at tick 603, winner 1 (frame 1792)\n")) << out;
  // Each match saved when it finished (two in one second share a name: the rematch's replaces
  // the first's); the rematch's file starts at the rematch with the fighters' memory lines.
  std::vector<std::string> saved;
  for (const std::string& line : lines_of(out)) {
    if (line.rfind("[replay] saved ", 0) == 0) saved.push_back(line.substr(15));
  }
  ASSERT_EQ(saved.size(), 2u) << out;
  const std::string text = read_text(saved[1]);
  for (const char* line : {"start rematch\n", "ticks 812\n", "decided 603\n", "winner side 1\n",
                           "\nfighter_memory 0 1a0 ", "\nfighter_memory 1 1a0 "}) {
    EXPECT_TRUE(has(text, line)) << line;
  }
}

}  // namespace
