/*
 * Checks how a netplay session waits for peer inputs that are late or never come: when it pumps
 * the window, raises the unstable notice, recovers or gives the match up. Time is a step clock
 * that the session's own sleeps move, so many seconds of waiting are played out quickly and calls
 * can be checked to the millisecond. Datagrams still cross real loopback sockets, so hearing the
 * peer depends on real delivery. Each test sets up a match, scripts what happens at chosen pump
 * calls, runs one tick and then reads the recorded calls, the state and the log.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <thread>

#include "lobby_clock.h"
#include "talvok/netplay/lobby_match.h"
#include "talvok/netplay/netplay_session.h"

namespace talvok {
namespace {

using kelprun::i64;

// Starts well above zero so that times set in the past, up to 16 s back in these tests, stay
// positive.
constexpr i64 kStart = 50'000 * kMs;
constexpr i64 kTick = 20;

// One call of the window pump from the wait: when, what it was asked, the screens' notice.
struct PumpCall {
  i64 ms;
  bool unstable;
  bool first;
  int notice;
};

// The peer's end of the line: a bare socket on 127.0.0.1 that speaks only when told.
struct BarePeer {
  int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  BarePeer() {
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Binding with port 0 lets the system choose a free port; getsockname writes the choice back
    // into address, where port() and send_to() read it.
    socklen_t length = sizeof address;
    EXPECT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
  }
  ~BarePeer() { close(fd); }
  int port() const { return ntohs(address.sin_port); }
  void send_to(int port, std::span<const kelprun::u8> bytes) const {
    sockaddr_in to = address;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  }
};

// A lobby match in step with a peer whose inputs never come: this copy waits at tick 20 on a
// step clock that only sleeps move. The peer's socket (`peer`) is real and can be heard from.
struct WaitingMatch {
  std::ostringstream log;
  i64 clock = kStart;
  std::unique_ptr<NetplayState> state = std::make_unique<NetplayState>();
  UdpTransport transport{{[this] { return clock; }}, &log};
  BarePeer peer;
  std::vector<PumpCall> calls;
  std::function<bool(const PumpCall&)> on_pump = [](const PumpCall&) { return true; };
  // Declared last so that it is destroyed first, while the state and transport it works on still
  // exist.
  std::unique_ptr<NetplaySession> session;

  WaitingMatch(i64 in_step_ms_ago, i64 confirmed_ms_ago = 0) {
    state->log = &log;
    // These callbacks hold this, as does the transport's clock, so a WaitingMatch must stay where
    // it was built and not be copied or moved.
    state->now = [this] { return clock; };
    state->sleep = [this](i64 ns) { clock += ns; };
    EXPECT_TRUE(transport.open_socket(0, "127.0.0.1", peer.port(), 0, 0, 0, 1));
    netplay_start_from_lobby(*state, true, 0, 0x77);
    state->connected = true;
    // Both times are set back from the step clock after the lobby start, so a case can begin as if
    // the match had been running, or unconfirmed, for a while.
    state->in_step_at = clock - in_step_ms_ago * kMs;
    state->confirmed_at = clock - confirmed_ms_ago * kMs;
    NetplayHostCalls host;
    host.window_open = [] { return true; };
    host.pump_while_waiting = [this](bool unstable, bool first) {
      // The call is recorded before on_pump answers, so the call that closes the window is also in
      // the list.
      calls.push_back({(clock - kStart) / kMs, unstable, first, netplay_waiting_notice().load()});
      return on_pump(calls.back());
    };
    session = std::make_unique<NetplaySession>(*state, transport, host);
  }

  // A datagram of an unknown kind from the peer: it is heard, nothing else.
  void peer_speaks() {
    const kelprun::u8 bytes[] = {'T', 'N', 'P', '1', 0xEE, 0, 0, 0};
    peer.send_to(transport.local_port(), bytes);
  }
  // The peer's inputs arrived through `tick`.
  void peer_inputs_through(i64 tick) {
    // Only the tick labels are written, which marks the inputs as arrived; the buttons keep the
    // values they had.
    for (i64 t = 0; t <= tick; ++t) state->peers[0].ring[static_cast<std::size_t>(t) % kInputRing].tick = t;
  }
};

TEST(LobbyWait, PumpsEveryMillisecondAndTellsTheUnstableConnectionUntilTheMatchEnds) {
  // Limits are met one step after the last pump. In the first case confirmation is already 6 s
  // old, so 20 s are reached at 14000 ms, and the last call is at 13999. In the second, the 5 s
  // limit applies only once 15 s in step have passed, so the wait ends at 15000. Unstable begins
  // at 2000 ms without confirmation, or at 1500 ms without hearing the peer.
  const struct {
    const char* name;
    i64 in_step_ms_ago;
    i64 confirmed_ms_ago;
    bool peer_heard;     // the peer speaks every 500 ms of the wait
    i64 close_at_ms;     // the window is closed at this call (-1 never)
    i64 inputs_at_ms;    // the peer's inputs come at this call (-1 never)
    int end_reason;      // 0: the match goes on
    i64 last_call_ms;
    i64 unstable_from_ms;
    const char* abort_line;
  } cases[] = {
      {"nothing confirmed for 20 s in the first 15 s in step", 0, 6000, true, -1, -1, 3, 13999, 1,
       "[netplay] match aborted: no inputs from the peer\n"},
      {"5 s are enough once 15 s in step have passed", 0, 0, true, -1, -1, 3, 14999, 2000,
       "[netplay] match aborted: no inputs from the peer\n"},
      {"nothing confirmed for 5 s later on", 16000, 0, true, -1, -1, 3, 4999, 2000,
       "[netplay] match aborted: no inputs from the peer\n"},
      {"a silent peer", 0, 0, false, -1, -1, 3, 4999, 1500,
       "[netplay] match aborted: nothing from the peer for 5 s\n"},
      {"the window closed", 0, 0, true, 3000, -1, 1, 3000, 2000, "[netplay] match aborted: the window was closed\n"},
      {"the inputs came", 0, 0, true, -1, 2500, 0, 2500, 2000, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingMatch match(c.in_step_ms_ago, c.confirmed_ms_ago);
    match.on_pump = [&](const PumpCall& call) {
      // Speaking every 500 ms keeps the silence under the 1500 ms mark, so only the missing
      // confirmation counts in these cases.
      if (c.peer_heard && call.ms % 500 == 0) match.peer_speaks();
      if (call.ms == c.inputs_at_ms) match.peer_inputs_through(kTick);
      return call.ms != c.close_at_ms;
    };
    match.session->tick(kTick);

    ASSERT_FALSE(match.calls.empty());
    EXPECT_EQ(match.state->end_reason, c.end_reason);
    EXPECT_EQ(match.state->aborted, c.end_reason != 0);
    EXPECT_EQ(match.calls.back().ms, c.last_call_ms);
    // One pump a millisecond of sleep: the wait neither spins nor skips the window.
    for (std::size_t i = 0; i < match.calls.size(); ++i) EXPECT_EQ(match.calls[i].ms, static_cast<i64>(i) + 1);
    int firsts = 0;
    for (const PumpCall& call : match.calls) {
      EXPECT_EQ(call.unstable, call.ms >= c.unstable_from_ms) << call.ms;
      // The first flag marks the change to unstable, so it is set on one call and not on those
      // that follow.
      EXPECT_EQ(call.first, call.ms == c.unstable_from_ms) << call.ms;
      EXPECT_EQ(call.notice, call.unstable ? 1 : 0) << call.ms;
      firsts += call.first;
    }
    EXPECT_EQ(firsts, 1);
    const std::string log = match.log.str();
    EXPECT_NE(log.find("[netplay] unstable connection: waiting for the opponent\n"), std::string::npos);
    if (c.abort_line != nullptr) {
      EXPECT_NE(log.find(c.abort_line), std::string::npos) << log;
      EXPECT_EQ(netplay_waiting_notice().load(), 0);
    } else {
      // Arriving inputs end the wait but do not clear the notice; that happens on a later tick, as
      // the next test shows.
      EXPECT_TRUE(match.state->unstable);
      EXPECT_EQ(netplay_waiting_notice().load(), 1);
    }
  }
}

TEST(LobbyWait, TheNoticeClearsAndTheRecoveryIsToldWhenConfirmationMovesOn) {
  WaitingMatch match(0);
  match.on_pump = [&](const PumpCall& call) {
    if (call.ms % 500 == 0) match.peer_speaks();
    if (call.ms == 2500) match.peer_inputs_through(kTick);
    return true;
  };
  match.session->tick(kTick);
  ASSERT_TRUE(match.state->unstable);
  // Heard from the peer just now, and its inputs of the next tick here.
  match.peer_speaks();
  match.peer_inputs_through(kTick + 1);
  // Real sleeps give the datagram time to arrive, since the step clock does not move by itself.
  // Each pass adds 1 ms to that clock, at most 200 ms in all, which leaves room below the 1500 ms
  // checked next.
  for (int i = 0; i < 200 && match.transport.ms_since_slot_heard(0) > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    match.clock += kMs;
  }
  ASSERT_LT(match.transport.ms_since_slot_heard(0), 1500);
  const std::size_t calls = match.calls.size();
  match.session->tick(kTick + 1);
  EXPECT_EQ(match.calls.size(), calls) << "no wait: the peer is through this tick";
  EXPECT_FALSE(match.state->unstable);
  EXPECT_EQ(netplay_waiting_notice().load(), 0);
  EXPECT_NE(match.log.str().find("[netplay] the connection has recovered\n"), std::string::npos);
}

TEST(LobbyWait, TheFirstTickPumpsTheWindowWithoutTheNoticeUntilTheMatchEnds) {
  const struct {
    const char* name;
    i64 close_at_ms;
    int end_reason;
    i64 last_call_ms;
    const char* line;
  } cases[] = {
      {"a silent peer", -1, 3, 4999, "[netplay] match aborted: nothing from the peer for 5 s\n"},
      {"the window closed", 700, 1, 700, "[netplay] match aborted: the window was closed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingMatch match(0);
    // An unconnected match takes the first-tick wait, which has no unstable phase.
    match.state->connected = false;
    match.on_pump = [&](const PumpCall& call) { return call.ms != c.close_at_ms; };
    match.session->tick(0);
    ASSERT_FALSE(match.calls.empty());
    EXPECT_EQ(match.state->end_reason, c.end_reason);
    EXPECT_EQ(match.calls.front().ms, 0);
    EXPECT_EQ(match.calls.back().ms, c.last_call_ms);
    // This wait pumps before its first sleep, so calls run from 0 ms: closing at 700 makes 701
    // calls, and a silent peer makes 5000.
    EXPECT_EQ(match.calls.size(), static_cast<std::size_t>(c.last_call_ms) + 1) << "one call a millisecond";
    for (const PumpCall& call : match.calls) EXPECT_FALSE(call.unstable || call.first) << call.ms;
    EXPECT_NE(match.log.str().find(c.line), std::string::npos) << match.log.str();
  }
}

TEST(LobbyWait, ADeveloperMatchWaitsWithoutTheWindowOrTheNotice) {
  WaitingMatch match(0);
  match.state->from_lobby = false;
  match.state->last_heard = match.clock;
  // Raised beforehand so that the zero below shows the tick cleared it.
  netplay_waiting_notice() = 1;
  match.session->tick(kTick);
  EXPECT_TRUE(match.calls.empty());
  EXPECT_EQ(netplay_waiting_notice().load(), 0);
  EXPECT_TRUE(match.state->aborted) << "gone on alone after 10 s of silence";
  // Silence must exceed 10 s, not just reach it, so with 1 ms steps the wait ends at 10,001 ms.
  EXPECT_EQ(match.clock - kStart, 10'001 * kMs);
  EXPECT_NE(match.log.str().find("silent for 10 s: going on alone"), std::string::npos);
}

}  // namespace
}  // namespace talvok
