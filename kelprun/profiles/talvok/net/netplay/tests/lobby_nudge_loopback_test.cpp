// A lobby match whose peer falls silent, on real loopback sockets with the lobby server's
// service: the end checks register again with the server every half second, and whether the
// server answers decides the reason the match ends with.
#include <gtest/gtest.h>

#include "lobby_clock.h"
#include "lobby_loopback_station.h"
#include "talvok/netplay/lobby_match.h"
#include "talvok/netplay/lobby_nudge.h"

namespace talvok {
namespace {

using kelprun::i64;


// Waits (bounded) until the transport has taken a lobby message on the step clock's present.
bool lobby_answered(Station& station) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (std::chrono::steady_clock::now() < deadline) {
    if (station.transport.ms_since_lobby_heard() == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

TEST(LobbyNudgeLoopback, ASilentPeerEndsTheMatchByWhetherTheLobbyServerAnswers) {
  const struct {
    const char* name;
    bool server_stays;
    int reason;
    const char* text;
  } cases[] = {
      {"the server answers", true, 2, "[netplay] match aborted: nothing from the peer for 5 s, and the lobby server answers"},
      {"the server has gone", false, 3, "[netplay] match aborted: nothing from the peer for 5 s\n"},
  };
  for (const auto& c : cases) {
    auto server = std::make_unique<ServerThread>();
    Station station("Rin", "", server->endpoint());
    station.lan->close();
    station.transport_on_step_clock = true;
    ASSERT_TRUE(station.client->lobby_start(false)) << c.name;
    ASSERT_TRUE(run_until({&station}, [&] { return station.state().registered; })) << c.name;

    // The match: a peer that never answers, the session's clock the stations' step clock.
    int silent_port = 0;
    const int silent = test_support::open_loopback_udp(silent_port);
    ASSERT_GE(silent, 0);
    NetplayState& state = *station.netplay;
    state.now = [&station] { return static_cast<i64>(station.clock_ns); };
    netplay_start_from_lobby(state, true, 2, 0x5151);
    state.connected = true;
    ASSERT_TRUE(station.transport.set_peer("127.0.0.1", silent_port));
    if (!c.server_stays) server.reset();

    TransportLine line(station.transport);
    LobbyNudge nudge = lobby_nudge(*station.client, station.transport);
    int nudges = 0;
    nudge.reregister = [&nudges, inner = nudge.reregister] {
      ++nudges;
      inner();
    };
    station.clock_ns += 2999 * kMs;
    check_match_end(state, line, nudge);
    EXPECT_EQ(nudges, 0) << c.name;
    for (int step = 0; step < 30 && !state.aborted; ++step) {
      station.clock_ns += (step == 0 ? 1 : 100) * kMs;
      const int before = nudges;
      check_match_end(state, line, nudge);
      if (nudges > before && c.server_stays && !state.aborted) {
        EXPECT_TRUE(lobby_answered(station)) << c.name << ": no answer to the nudge at step " << step;
      }
    }
    // Nudged at 3.0, 3.5, 4.0, 4.5 and 5.0 s of silence; aborted at 5.0 s.
    EXPECT_EQ(nudges, 5) << c.name;
    EXPECT_TRUE(state.aborted) << c.name;
    EXPECT_EQ(state.end_reason, c.reason) << c.name;
    EXPECT_NE(station.netplay_log.str().find(c.text), std::string::npos) << c.name << "\n" << station.netplay_log.str();
    ::close(silent);
  }
}

}  // namespace
}  // namespace talvok
