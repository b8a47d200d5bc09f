// The direct netplay screen's link as the program fills it: the shared socket opened, the
// match started with this copy's players and the session that plays it, the handshake with a
// joiner on the loopback until both are ready, the peer's address, and leaving.
#include <sys/prctl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "kelprun/runtime.h"
#include "setup/program_netplay.h"
#include "talvok/live_switches/feature_hooks.h"
#include "talvok/local_play/local_players.h"
#include "talvok/netplay/lobby_match.h"
#include "talvok/netplay/lobby_poll.h"
#include "talvok/netplay/netplay_setup.h"
#include "talvok/platform/timer_resolution.h"

namespace talvok {
namespace {

TEST(DirectNetplayLink, StartsTheProgramsSessionShakesHandsWithAJoinerAndLeaves) {
  kelprun::Runtime runtime{0x2000000};
  std::ostringstream log;
  // The process-wide state outlives this test: it gets its own log back however the test ends.
  struct LogHandBack {
    std::ostream* was = netplay_state().log;
    ~LogHandBack() { netplay_state().log = was; }
  } hand_back;
  netplay_state().log = &log;
  netplay_setup_with(runtime, [](const char*) -> std::optional<std::string> { return std::nullopt; });
  const HostFeatureHooks& hooks = host_feature_hooks();
  ASSERT_TRUE(hooks.netplay_open_socket && hooks.netplay_start_from_lobby && hooks.netplay_lobby_poll &&
              hooks.netplay_leave && hooks.netplay_peer_address_text);

  ASSERT_TRUE(hooks.netplay_open_socket({0, "", 0, 7}));
  const int host_port = program_netplay().transport.local_port();
  // A coarse timer before the start, so that the start is seen to make it fine.
  const std::chrono::nanoseconds own_resolution = platform::timer_resolution();
  ASSERT_EQ(prctl(PR_SET_TIMERSLACK, 20'000'000ul, 0, 0, 0), 0);
  hooks.netplay_start_from_lobby(true, 3, 2);
  EXPECT_EQ(platform::timer_resolution(), std::chrono::milliseconds(1)) << "the match's 1 ms sleeps";
  const NetplayState& state = netplay_state();
  EXPECT_TRUE(state.online && state.from_lobby && state.is_host && state.rollback_on);
  EXPECT_EQ(state.local_mask, 0b0101u);
  EXPECT_EQ(state.input_delay, 3);
  EXPECT_TRUE(state.exchange) << "the program's session plays the match";
  EXPECT_TRUE(local_players().active);
  EXPECT_EQ(local_players().local_mask, 0b0101u);
  EXPECT_EQ(local_players().remote_mask, 0b1010u);
  EXPECT_EQ(hooks.netplay_peer_address_text(), "") << "a host has no peer before its joiner";

  std::ostringstream joiner_log;
  NetplayState joiner;
  joiner.log = &joiner_log;
  UdpTransport joiner_transport{{}, &joiner_log};
  TransportLine joiner_line{joiner_transport};
  netplay_start_from_lobby(joiner, false, 0, state.lobby_fingerprint);
  ASSERT_TRUE(joiner_transport.open_socket(0, "127.0.0.1", host_port, 0, 0, 0, 9));

  NetplayLobbyPoll here;
  LobbyPoll there;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(here.both_ready && there.go) && std::chrono::steady_clock::now() < deadline) {
    ASSERT_TRUE(hooks.netplay_lobby_poll(true, here)) << here.error;
    ASSERT_TRUE(netplay_lobby_poll(joiner, joiner_line, true, there)) << there.error;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(here.connected && here.peer_ready && here.both_ready) << log.str();
  EXPECT_TRUE(there.go) << joiner_log.str();
  EXPECT_EQ(joiner.input_delay, 3) << "the joiner takes the host's delay";
  EXPECT_EQ(hooks.netplay_peer_address_text(), "127.0.0.1:" + std::to_string(joiner_transport.local_port()));

  hooks.netplay_leave();
  EXPECT_FALSE(state.online || state.rollback_on || state.from_lobby);
  EXPECT_FALSE(program_netplay().transport.is_open());
  EXPECT_FALSE(local_players().active);
  joiner_transport.close_socket();
  prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(own_resolution.count()), 0, 0, 0);
}

}  // namespace
}  // namespace talvok
