// The export child as the built program: its options, its set-up failures in the progress
// file and the run's stop, and the launcher following a real child to its outcome.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kelprun/runtime.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "talvok/capture/video_export.h"
#include "talvok/replay/replay.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using test_support::ChildResult;

std::string first_line(const fs::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

class ExportChildRun : public ::testing::Test {
 protected:
  test_support::TempDir dir;
  fs::path replay = dir.path() / "broken.qrnr";
  fs::path progress = dir.path() / "progress.txt";

  void SetUp() override { std::ofstream(replay) << "not a replay"; }

  ChildResult run(const std::vector<std::string>& options, test_support::ChildEnvironment env) {
    std::vector<std::string> argv = {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH};
    argv.insert(argv.end(), options.begin(), options.end());
    env.emplace_back("TALVOK_WINDOW", "0");
    env.emplace_back("TALVOK_SETTINGS_FILE", (dir.path() / "settings.cfg").string());
    return test_support::run_child(argv, env, {"TALVOK_DEV", "TALVOK_MAX_DISPATCHES"});
  }

  std::vector<std::string> options() const {
    return {"--export-replay", replay.string(), "--export-out", (dir.path() / "v.part.mp4").string(),
            "--export-progress", progress.string()};
  }
};

TEST_F(ExportChildRun, SetUpFailuresEndTheRunWithTheirErrorLine) {
  struct Case {
    test_support::ChildEnvironment env;
    std::string line;
  };
  const Case cases[] = {
      {{{"TALVOK_FFMPEG", "/bin/true"}}, "error This replay cannot be read: it is not a replay."},
      {{{"TALVOK_FFMPEG", (dir.path() / "none").string()}, {"PATH", dir.path().string()}}, "error no ffmpeg"},
  };
  for (const Case& c : cases) {
    const ChildResult result = run(options(), c.env);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(first_line(progress), c.line);
    EXPECT_NE(result.out.find("Runtime stopped: replay video: " + c.line), std::string::npos) << result.out;
  }
}

TEST_F(ExportChildRun, AnExportOptionWithoutTheOthersIsAUsageError) {
  const ChildResult result = run({"--export-replay", replay.string()}, {});
  EXPECT_EQ(result.exit_code, 2);
}

TEST_F(ExportChildRun, TheLauncherFollowsTheChildToItsErrorAndKeepsTheSaves) {
  const fs::path replays = dir.path() / "replays";
  const fs::path saves = dir.path() / "memstick" / "PSP" / "SAVEDATA" / "GAME0";
  fs::create_directories(saves);
  fs::create_directories(replays);
  std::ofstream(saves / "DATA.BIN") << "user save";
  fs::copy_file(replay, replays / "broken.qrnr");
  setenv("TALVOK_MEMSTICK_DIR", (dir.path() / "memstick").c_str(), 1);
  setenv("TALVOK_FFMPEG", "/bin/true", 1);
  kelprun::Runtime runtime(0x2000000);
  replay_setup(runtime, replays);
  set_export_launch_paths(TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH);
  std::string error;
  ASSERT_TRUE(start_video_export(replays / "broken.qrnr", error)) << error;
  ExportProgress p = export_progress();
  for (int i = 0; i < 600 && p.running; ++i) {
    usleep(200000);
    p = export_progress();
  }
  EXPECT_FALSE(p.running);
  EXPECT_EQ(p.error, "This replay cannot be read: it is not a replay.");
  EXPECT_FALSE(fs::exists(replays / "exports" / ".work"));
  EXPECT_FALSE(fs::exists(replays / "exports" / "broken.mp4"));
  EXPECT_EQ(first_line(saves / "DATA.BIN"), "user save");
  unsetenv("TALVOK_MEMSTICK_DIR");
  unsetenv("TALVOK_FFMPEG");
}

}  // namespace
}  // namespace talvok
