// The Shift key read from an X server's keymap: held and let go on a private server, and
// never held where the display leads nowhere.
#include "talvok/platform/shift_key.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "support/child_process.h"
#include "support/xvfb_server.h"

namespace talvok::platform {
namespace {

TEST(ShiftKey, HeldOnlyWhileDownOnTheDisplay) {
  test_support::XvfbServer server(640, 480);
  ASSERT_TRUE(server.running());
  setenv("DISPLAY", server.display().c_str(), 1);
  EXPECT_FALSE(shift_key_held());
  // A key pressed through the test extension stays down while its client is connected.
  test_support::RunningChild holding({"/usr/bin/xdotool", "keydown", "shift", "sleep", "2", "keyup", "shift"},
                                     {{"DISPLAY", server.display()}});
  bool held = false;
  for (int attempt = 0; attempt < 90 && !held; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    held = shift_key_held();
  }
  EXPECT_TRUE(held);
  EXPECT_EQ(holding.wait(std::chrono::seconds(20)).exit_code, 0);
  bool released = false;
  for (int attempt = 0; attempt < 100 && !released; ++attempt) {
    released = !shift_key_held();
    if (!released) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(released);
  setenv("DISPLAY", ":4093", 1);
  EXPECT_FALSE(shift_key_held());
  unsetenv("DISPLAY");
  EXPECT_FALSE(shift_key_held());
}

}  // namespace
}  // namespace talvok::platform
