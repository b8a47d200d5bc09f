// TalvokNative in its model-viewer mode, as a child process on the built executable and the
// synthetic test disc.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

namespace fs = std::filesystem;
using test_support::ChildResult;

const fs::path kProgram = TALVOK_NATIVE_PATH;
const fs::path kEboot = TALVOK_EBOOT_PATH;
const fs::path kDisc = TALVOK_TEST_DISC_PATH;

ChildResult run(const std::vector<std::string>& argv, std::vector<std::pair<std::string, std::string>> env) {
  env.emplace_back("TALVOK_WINDOW", "0");
  env.emplace_back("TALVOK_CLOCK_BASE", "1262304000");
  return test_support::run_child(argv, env,
                                 {"TALVOK_ISO", "TALVOK_SETTINGS_FILE", "TALVOK_MAX_DISPATCHES", "TALVOK_VIEWER"});
}

TEST(ViewerMode, AWrongViewerOptionIsAUsageError) {
  test_support::TempDir dir;
  const fs::path program = dir.path() / "TalvokNative";
  fs::create_symlink(kProgram, program);
  const ChildResult result = run({program.string(), "--viewer", "--p1-pos", "1,2", "--cam", "0,1,0,nan,0"}, {});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("--viewer: --p1-pos wants x,y,z[,degrees]\n--viewer: --cam wants x,y,z,yaw,pitch[,fov]\n"),
            std::string::npos)
      << result.err;
  // The messages come before the log goes to the file beside the program, the usage text after.
  const std::string usage = result.err + test_support::read_file(dir.path() / "TalvokNative.log");
  EXPECT_NE(usage.find("Usage: TalvokNative"), std::string::npos) << usage;
  EXPECT_FALSE(fs::exists(dir.path() / "director-settings.cfg"));
}

TEST(ViewerMode, TheViewerTurnsOnWithTheEnvironmentsCast) {
  test_support::TempDir dir;
  const ChildResult result = run({kProgram.string(), kEboot.string(), kDisc.string()},
                                 {{"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()},
                                  {"TALVOK_MAX_DISPATCHES", "2000000"},
                                  {"TALVOK_VIEWER", "1"},
                                  {"TALVOK_VIEWER_CHARACTER", "shn"},
                                  {"TALVOK_VIEWER_STAGE", "4"},
                                  {"TALVOK_VIEWER_SETUP", (dir.path() / "setup.qrnr").string()}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("[viewer] on: shn and shn, stage 4, setup " + (dir.path() / "setup.qrnr").string() + "\n"),
            std::string::npos)
      << result.out;
}

}  // namespace
}  // namespace talvok
