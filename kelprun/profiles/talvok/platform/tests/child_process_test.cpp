// The test children of window tests: the display reaches only those given it, and a child that
// hangs (an error box waiting for a click) is killed at its time.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "support/child_process.h"

namespace {

using namespace std::chrono_literals;

TEST(ChildProcess, TheDisplayReachesOnlyAChildGivenIt) {
  setenv("DISPLAY", ":77", 1);
  setenv("WAYLAND_DISPLAY", "wayland-7", 1);
  const test_support::ChildResult bare = test_support::run_child({"/usr/bin/env"});
  EXPECT_EQ(bare.exit_code, 0);
  EXPECT_EQ(bare.out.find("DISPLAY="), std::string::npos) << bare.out;
  EXPECT_NE(bare.out.find("HOME="), std::string::npos);  // the rest of the environment comes along
  const test_support::ChildResult given = test_support::run_child({"/usr/bin/env"}, {{"DISPLAY", ":5"}});
  EXPECT_NE(given.out.find("\nDISPLAY=:5\n"), std::string::npos) << given.out;
  EXPECT_EQ(given.out.find("WAYLAND_DISPLAY="), std::string::npos);
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
}

TEST(ChildProcess, AChildPastItsTimeIsKilled) {
  const auto start = std::chrono::steady_clock::now();
  const test_support::ChildResult hung = test_support::run_child({"/bin/sleep", "30"}, {}, {}, "", 50ms);
  EXPECT_TRUE(hung.timed_out);
  EXPECT_EQ(hung.exit_code, -1);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  const test_support::ChildResult quick = test_support::run_child({"/bin/sh", "-c", "echo out; echo err >&2; exit 3"});
  EXPECT_FALSE(quick.timed_out);
  EXPECT_EQ(quick.exit_code, 3);
  EXPECT_EQ(quick.out, "out\n");
  EXPECT_EQ(quick.err, "err\n");
}

}  // namespace
