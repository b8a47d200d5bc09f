#include <gtest/gtest.h>

#include <chrono>

#include "talvok/pads/pad_library.h"
#include "talvok/platform/host_pads.h"

namespace talvok {
namespace {

// The library with this machine's real devices: the reader thread starts, and the shutdown
// stops it at once and lets the devices go (nothing is left running for static
// destructors).
TEST(HostPads, StartAndStopWithThisMachinesDevices) {
  ::testing::internal::CaptureStdout();
  start_host_pads();
  EXPECT_NE(host_game_controllers(), nullptr);
  XInputState state;
  EXPECT_EQ(get_pad_state(4, state), kPadNotConnected);
  const auto before = std::chrono::steady_clock::now();
  stop_host_pads();
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(2));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(host_game_controllers(), nullptr);
  start_host_pads();  // again after a stop
  stop_host_pads();
}

}  // namespace
}  // namespace talvok
