// TalvokNative's window: asked for where none can be made, it says so and runs headless; on a
// private X server it has the size asked for and closing it ends the run normally.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/child_process.h"
#include "support/temp_dir.h"
#include "support/x_windows.h"
#include "support/xvfb_server.h"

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

TEST(TalvokNativeWindow, ClosingTheWindowEndsTheRunNormally) {
  using namespace std::chrono_literals;
  test_support::XvfbServer server(1920, 1080);
  ASSERT_TRUE(server.running());
  test_support::TempDir dir;
  test_support::ChildEnvironment env = test_support::windowed_child_environment(server.display());
  env.insert(env.end(), {{"TALVOK_WINDOW_SCALE", "3"},
                         {"TALVOK_CLOCK_BASE", "1262304000"},
                         {"TALVOK_SETTINGS_FILE", (dir.path() / "s.cfg").string()}});
  test_support::RunningChild child({TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH}, env,
                                   {"TALVOK_ISO", "TALVOK_MAX_DISPATCHES"});
  const test_support::XWindow window = test_support::wait_for_x_window(server.display(), "TalvokNative", 60s);
  ASSERT_NE(window.id, 0u) << child.wait(1s).out;
  EXPECT_EQ(window.width, 1440);
  EXPECT_EQ(window.height, 816);
  // The close is seen at the game's next frame; asked again should the program have made its
  // window anew meanwhile.
  const auto deadline = std::chrono::steady_clock::now() + 120s;
  while (child.running() && std::chrono::steady_clock::now() < deadline) {
    test_support::close_x_window(server.display(), "TalvokNative");
    for (int i = 0; i < 50 && child.running(); ++i) std::this_thread::sleep_for(10ms);
  }
  const test_support::ChildResult result = child.wait(1s);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: The window was closed\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("\nHost window: "), std::string::npos);
}

}  // namespace
}  // namespace talvok
