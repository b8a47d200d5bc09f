/*
 * Checks what open_video leaves in the UI state when the desktop's opener is missing, succeeds or
 * fails, with a shell script named xdg-open in its place. PATH holds only the test's folder, so
 * there is an opener only once a test writes one. A missing opener is reported by open_video
 * itself, a failed exit only when reap_video_openers collects it.
 */
#include "talvok/host_replay_menu/video_opener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "kelprun/env.h"
#include "support/temp_dir.h"
#include "talvok/host_replay_menu/replay_menu.h"
#include "talvok/replay_menu/replay_ui_state.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;

// The desktop's opener replaced by a script in a PATH of the test's own.
class VideoOpenerTest : public ::testing::Test {
 protected:
  test_support::TempDir dir;
  // Read while the fixture is built, before SetUp replaces PATH.
  std::string kept_path{kelprun::env_text("PATH")};

  void SetUp() override {
    replay_ui_state() = ReplayUiState{};
    setenv("PATH", dir.path().c_str(), 1);
  }
  void TearDown() override { setenv("PATH", kept_path.c_str(), 1); }
  void opener(const std::string& body) {
    const fs::path script = dir.write_file("xdg-open", "#!/bin/sh\n" + body + "\n");
    chmod(script.c_str(), 0755);
  }
  // Reaps until no opener runs or a second has passed.
  void reap_for_a_while() {
    for (int i = 0; i < 100; ++i) {
      reap_video_openers();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool message_shown() { return !replay_ui_state().section_stack.empty(); }
};

TEST_F(VideoOpenerTest, AMissingOpenerSaysSoAtOnce) {
  open_video("/v/match.mp4");
  ASSERT_TRUE(message_shown());
  EXPECT_EQ(replay_ui_state().message_title, "ビデオ");
  EXPECT_EQ(replay_ui_state().message_text, "ビデオを開けませんでした。");
  EXPECT_EQ(replay_ui_state().message_detail, "/v/match.mp4");
}

TEST_F(VideoOpenerTest, TheOpenerGetsThePathAsOneArgumentAndOnlyAFailedExitSaysSo) {
  const fs::path seen = dir.path() / "seen";
  // Writes down the argument count and the first argument, so a path split at its blank or
  // expanded by a shell would not read back as 1 and the whole name.
  opener("printf '%s|%s' \"$#\" \"$1\" > '" + seen.string() + "'; exit 0");
  open_video("/v/a b;$(x).mp4");
  reap_for_a_while();
  EXPECT_FALSE(message_shown());
  EXPECT_EQ(test_support::read_file(seen), "1|/v/a b;$(x).mp4");

  opener("exit 3");
  open_video("/v/other.mp4");
  EXPECT_FALSE(message_shown());
  reap_for_a_while();
  ASSERT_TRUE(message_shown());
  EXPECT_EQ(replay_ui_state().message_detail, "/v/other.mp4");
}

}  // namespace
}  // namespace talvok
