// Rollback in one TalvokNative child playing the recorded demo battle from the title: the
// developer's rollback test puts the machine back 8 frames every 30 ticks and finds every frame
// made again equal to the first run's; the network simulation plays the computer's slot as if
// its inputs came 3 ticks late, guesses, rolls back, and the game stays where the recording was.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "demo_child.h"
#include "demo_netplay_replay.h"
#include "support/temp_dir.h"

namespace demo_child {
namespace {

namespace fs = std::filesystem;

// Enough for the played battle and the title after it.
constexpr const char* kPlayDispatches = "870000";

test_support::ChildResult play_recorded(const fs::path& dir, test_support::ChildEnvironment extra) {
  extra.emplace_back("TALVOK_DEV_REPLAY_PLAY", recorded_demo_replay().string());
  return run(dir, kPlayDispatches, extra);
}

// The replay's closing line: every check tick of the battle compared, none different.
void expect_every_check_matched(const std::string& out) {
  EXPECT_FALSE(has(out, "not the same")) << out;
  const std::regex closing("\\[replay\\] playback of [^ ]+\\.qrnr (stopped when the run ended|finished|ended with the battle): " +
                           std::to_string(kBattleChecks) + " checks, 0 different");
  EXPECT_TRUE(std::regex_search(out, closing)) << out;
}

TEST(DemoRollback, EveryFrameRunAgainFromASnapshotIsTheFirstRunsFrame) {
  ASSERT_FALSE(recorded_demo_replay().empty());
  test_support::TempDir dir;
  const test_support::ChildResult child = play_recorded(dir.path(), {{"TALVOK_DEV_ROLLBACK_TEST", "0:8:30"}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  const std::string& out = child.out;
  EXPECT_TRUE(has(out, "[rollback] test: a snapshot at replay tick 0, put back 8 frames later, every 30 ticks\n")) << out;
  // One line a rollback: its tick, then the save frame and the 8 after it, all the same.
  const std::regex report("\\[rollback\\] tick ([0-9]+), 8 frames back: [^\n]*; ([0-9]+) of ([0-9]+) frames the same([^\n]*)\n");
  int rollbacks = 0;
  long long previous = -30;
  for (auto it = std::sregex_iterator(out.begin(), out.end(), report); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    EXPECT_EQ(m[2], "9") << m[0];
    EXPECT_EQ(m[3], "9") << m[0];
    EXPECT_EQ(m[4], "") << m[0];
    const long long tick = std::stoll(m[1]);
    EXPECT_GE(tick, previous + 30) << m[0];
    previous = tick;
    ++rollbacks;
  }
  // Each test takes its 8 frames, the next begins 30 ticks after it: 0, 37, 75 ... of 880 ticks.
  EXPECT_GE(rollbacks, 15) << out;
  EXPECT_TRUE(has(out, "Rollback test: " + std::to_string(rollbacks) + " rollbacks of 8 frames, " +
                           std::to_string(9 * rollbacks) + " frames compared, 0 different (0 rollbacks with a difference)"))
      << out;
  expect_every_check_matched(out);
}

TEST(DemoRollback, TheNetworkSimulationGuessesTheComputersInputsRollsBackAndStaysWithTheRecording) {
  ASSERT_FALSE(recorded_demo_replay().empty());
  test_support::TempDir dir;
  const test_support::ChildResult child = play_recorded(dir.path(), {{"TALVOK_DEV_ROLLBACK_NETSIM", "3:2"}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  const std::string& out = child.out;
  EXPECT_TRUE(has(out, "[rollback] netsim: slots 2 remote, their inputs 3 ticks late; a snapshot every frame\n")) << out;
  const std::regex summary("\\[rollback\\] netsim: ([0-9]+) ticks guessed, ([0-9]+) guessed wrong, ([0-9]+) rollbacks "
                           "\\(depth median ([0-9]+), max ([0-9]+) ticks\\), ([0-9]+) frames made again, ([0-9]+) too far back");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, summary)) << out;
  const long long guessed = std::stoll(m[1]), wrong = std::stoll(m[2]), rollbacks = std::stoll(m[3]);
  EXPECT_GE(guessed, kBattleTicks) << m[0];
  EXPECT_GT(wrong, 0) << m[0];
  EXPECT_EQ(rollbacks, wrong) << m[0];
  // Inputs 3 ticks late: a wrong guess is at most 4 ticks back, and a snapshot is always there.
  EXPECT_LE(std::stoll(m[5]), 4) << m[0];
  EXPECT_GT(std::stoll(m[6]), 0) << m[0];
  EXPECT_EQ(m[7], "0") << m[0];
  EXPECT_FALSE(has(out, "no snapshot is that old")) << out;
  expect_every_check_matched(out);
}

}  // namespace
}  // namespace demo_child
