// The fixture of the rollback and netplay checks: the demo's free battle played by the pad and
// the computer, autosaved as a replay when the next battle begins.
#include "demo_netplay_replay.h"

#include <gtest/gtest.h>

#include "demo_child.h"

namespace demo_child {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = DEMO_NETPLAY_REPLAY_DIR;

}  // namespace

fs::path recorded_demo_replay() {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(kFolder / "replays", ec)) {
    if (entry.path().extension() == ".qrnr") return entry.path();
  }
  return {};
}

TEST(DemoNetplayRecording, TheFreeBattleIsRecordedOnce) {
  fs::remove_all(kFolder);
  fs::create_directories(kFolder);
  const test_support::ChildResult child =
      run(kFolder, "670000", {{"TALVOK_INPUT_SCRIPT", kTwoBattles}, {"TALVOK_DEV_REPLAY_AUTOSAVE", "1"}});
  ASSERT_EQ(child.exit_code, 0) << child.out << child.err;
  EXPECT_TRUE(has(child.out, "[replay] match finished: " + std::to_string(kBattleTicks) + " ticks")) << child.out;
  EXPECT_FALSE(recorded_demo_replay().empty()) << child.out;
}

}  // namespace demo_child
