// The Shift key read from an X server's keymap: held and let go on a private server, and
// never held where the display leads nowhere.
#include "talvok/platform/shift_key.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "support/child_process.h"
#include "support/xvfb_server.h"

namespace talvok::platform {
namespace {

TEST(ShiftKey, HeldOnlyWhileDownOnTheDisplay) {
  test_support::XvfbServer server(640, 480);
  ASSERT_TRUE(server.running());
  setenv("DISPLAY", server.display().c_str(), 1);
  const auto xdotool = [&](const char* action) {
    return test_support::run_child({"/usr/bin/xdotool", action, "shift"}, {{"DISPLAY", server.display()}}).exit_code;
  };
  EXPECT_FALSE(shift_key_held());
  ASSERT_EQ(xdotool("keydown"), 0);
  EXPECT_TRUE(shift_key_held());
  ASSERT_EQ(xdotool("keyup"), 0);
  EXPECT_FALSE(shift_key_held());
  setenv("DISPLAY", ":4093", 1);
  EXPECT_FALSE(shift_key_held());
  unsetenv("DISPLAY");
  EXPECT_FALSE(shift_key_held());
}

}  // namespace
}  // namespace talvok::platform
