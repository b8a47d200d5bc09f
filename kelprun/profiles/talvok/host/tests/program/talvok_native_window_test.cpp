// TalvokNative asked for a window where none can be made: it says so and runs headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace talvok {
namespace {

TEST(TalvokNativeWindow, ADisplayThatLeadsNowhereGivesAHeadlessRun) {
  test_support::TempDir dir;
  const test_support::ChildResult result = test_support::run_child(
      {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH},
      {{"TALVOK_WINDOW", "1"},
       {"TALVOK_AUDIO", "0"},
       {"DISPLAY", ":4093"},
       {"SDL_VIDEODRIVER", "x11"},
       // SDL's video libraries leak and are unloaded before the leak report (no suppression
       // can name them); the windowless runs check this program for leaks.
       {"ASAN_OPTIONS", "detect_leaks=0"},
       {"TALVOK_CLOCK_BASE", "1262304000"},
       {"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()}},
      {"WAYLAND_DISPLAY", "TALVOK_ISO", "TALVOK_MAX_DISPATCHES"});
  EXPECT_NE(result.out.find("[host] could not create the window\n"), std::string::npos) << result.out << result.err;
  EXPECT_NE(result.out.find("\nDispatch cap: 10000000\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Runtime stopped: Dispatch limit reached at "), std::string::npos) << result.out;
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
}

}  // namespace
}  // namespace talvok
