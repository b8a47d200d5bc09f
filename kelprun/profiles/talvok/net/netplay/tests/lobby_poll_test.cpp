/*
 * Drives one side of the lobby handshake a poll at a time, with a fake line in place of a socket
 * and a clock the tests move by hand, so timing edges are exact to the millisecond. Each test
 * queues datagrams in the line's incoming list, polls, then reads the verdict from the poll's
 * return value and its out record, and the datagrams sent from the line. The other side's hellos
 * come from the real builder, run on a separate session state, so builder and reader are tested
 * against each other. One test pins the builder's bytes themselves.
 */
#include "talvok/netplay/lobby_poll.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fake_peer_line.h"
#include "lobby_clock.h"
#include "talvok/netplay/datagrams.h"

namespace talvok {
namespace {

using testing::FakePeerLine;
using kelprun::i64;
using kelprun::u8;

constexpr kelprun::u64 kFingerprint = 0x1122334455667788ull;

// One side under test. The session state holds a pointer to the log and a lambda that reads the
// clock through this, so a copy must stay where it was built. Moving the clock member is all it
// takes to let time pass.
struct PolledCopy {
  std::ostringstream log;
  std::unique_ptr<NetplayState> state = std::make_unique<NetplayState>();
  FakePeerLine line;
  i64 clock = 1000 * kMs;
  LobbyPoll out;

  explicit PolledCopy(bool host) {
    state->log = &log;
    state->now = [this] { return clock; };
    state->is_host = host;
    state->lobby_fingerprint = kFingerprint;
    state->input_delay = 2;
  }
  bool poll(bool ready) { return netplay_lobby_poll(*state, line, ready, out); }
};

// The other side's hello as its builder makes it.
std::vector<u8> other_hello(bool host, bool ready, bool go, i64 delay, kelprun::u64 fingerprint = kFingerprint) {
  NetplayState other;
  other.now = [] { return 5000 * kMs; };
  other.is_host = host;
  other.go_sent = go;
  other.input_delay = delay;
  other.lobby_fingerprint = fingerprint;
  return lobby_hello_datagram(other, ready);
}

// Numbers are little-endian. The delay 11 is cut to 8, the stamp is 70000 ms (0x00011170), the
// echo is 300 (0x012C), and the last field is how long the echo was held: 70000 - 69990 = 10 ms.
// The go flag is byte 18, which the go test below reads by that index.
TEST(LobbyHello, BuilderLaysOutRoleReadyGoClampedDelayAndStamps) {
  NetplayState state;
  state.now = [] { return 70'000 * kMs; };
  state.lobby_fingerprint = kFingerprint;
  state.is_host = true;
  state.go_sent = true;
  state.input_delay = 11;
  state.peers[0].echo_ms = 300;
  state.peers[0].echo_at = 69'990 * kMs;
  const std::vector<u8> bytes = lobby_hello_datagram(state, true);
  const std::vector<u8> expected = {'T', 'N', 'P', '1', 4, 1, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11,
                                    1,   1,   1,   8,   0x70, 0x11, 0x01, 0x00, 0x2C, 0x01, 0, 0, 10, 0, 0, 0};
  EXPECT_EQ(bytes, expected);
}

struct FailureCase {
  const char* name;
  bool host;
  std::vector<u8> datagram;
  const char* error;
  bool failed;
};

// All four end the poll with false and a text, but only the leave also sets failed. The build case
// differs from a good hello in its fingerprint alone, 7 instead of the shared constant.
TEST(LobbyPoll, EachFaultEndsTheHandshakeWithItsText) {
  const std::vector<FailureCase> cases = {
      {"both hosts", true, other_hello(true, false, false, 2), "Both copies are set to the same role (Host/Join).", false},
      {"both joiners", false, other_hello(false, false, false, 2), "Both copies are set to the same role (Host/Join).",
       false},
      {"other build", false, other_hello(true, false, false, 2, 7), "Build or tick-rate mismatch with the other player.",
       false},
      {"joiner sees a leave", false, leave_datagram(0), "The other player left the lobby.", true},
  };
  for (const FailureCase& c : cases) {
    PolledCopy copy(c.host);
    copy.line.incoming.push_back({0, c.datagram});
    EXPECT_FALSE(copy.poll(true)) << c.name;
    EXPECT_EQ(copy.out.error, c.error) << c.name;
    EXPECT_EQ(copy.out.failed, c.failed) << c.name;
  }
}

TEST(LobbyPoll, ClosedPortTextsDependOnTheRole) {
  for (const bool host : {true, false}) {
    PolledCopy copy(host);
    copy.line.gone = true;
    EXPECT_FALSE(copy.poll(false));
    EXPECT_EQ(copy.out.error, host ? "The other player's game closed the connection."
                                   : "Connection refused (no host is listening on that port).");
  }
}

// With no known peer, datagrams arrive under index -1. A leave from there must not end a room
// nobody has joined, while a hello from there makes its sender the peer. The same leave under
// index 0, after the adoption, does end the handshake.
TEST(LobbyPoll, AHostIgnoresALeaveBeforeAnyoneConnectedAndAdoptsItsFirstJoiner) {
  PolledCopy host(true);
  host.line.known = false;
  host.line.incoming.push_back({-1, leave_datagram(0)});
  EXPECT_TRUE(host.poll(false));
  EXPECT_FALSE(host.out.connected);
  EXPECT_TRUE(host.line.sent.empty());  // no address to send to yet

  host.line.incoming.push_back({-1, other_hello(false, true, false, 0)});
  ASSERT_TRUE(host.poll(false));
  EXPECT_EQ(host.line.adopted, 1);
  EXPECT_TRUE(host.out.connected);
  EXPECT_TRUE(host.out.peer_ready);
  EXPECT_NE(host.log.str().find("[netplay] lobby: peer connected from 127.0.0.1:7000"), std::string::npos);
  EXPECT_EQ(host.state->input_delay, 2);  // the host keeps its own delay

  host.line.incoming.push_back({0, leave_datagram(0)});
  EXPECT_FALSE(host.poll(false));
  EXPECT_EQ(host.out.error, "The other player left the lobby.");
}

// The offered delay of 11 replaces the joiner's own 2 and ends as 8. Two hellos are polled, and
// equal first and last positions in the log prove a single connection line. Both searches would
// also agree if the line were absent, so the last check rules that out.
TEST(LobbyPoll, AJoinerTakesTheHostsDelayAtMostEightAndLogsTheConnectionOnce) {
  PolledCopy joiner(false);
  for (int i = 0; i < 2; ++i) {
    joiner.line.incoming.push_back({0, other_hello(true, false, false, 11)});
    ASSERT_TRUE(joiner.poll(false));
  }
  EXPECT_EQ(joiner.state->input_delay, 8);
  const std::string log = joiner.log.str();
  EXPECT_EQ(log.find("[netplay] lobby: connected to host 127.0.0.1:7000"),
            log.rfind("[netplay] lobby: connected to host"));
  EXPECT_NE(log.find("connected to host"), std::string::npos);
}

// The first poll sends at 1000 ms, the one at 1049 ms sends nothing, and the one at 1050 ms sends
// again, so the interval is inclusive.
TEST(LobbyPoll, HellosGoOutEvery50MsAndTheEchoGivesThePing) {
  PolledCopy joiner(false);
  joiner.poll(false);
  joiner.clock += 49 * kMs;
  joiner.poll(false);
  EXPECT_EQ(joiner.line.sent.size(), 1u);
  joiner.clock += 1 * kMs;
  joiner.poll(false);
  ASSERT_EQ(joiner.line.sent.size(), 2u);

  // The host echoes the joiner's last stamp after holding it 5 ms; 37 ms pass in all.
  const kelprun::u32 stamp = static_cast<kelprun::u32>(joiner.clock / kMs);
  // The ping leaves out the time the host held the stamp: the joiner stamps 1050, reads the echo
  // at 1087 and subtracts the 5 ms hold, giving 1087 - 1050 - 5 = 32.
  joiner.clock += 37 * kMs;
  NetplayState host;
  host.now = [&] { return joiner.clock; };
  host.is_host = true;
  host.lobby_fingerprint = kFingerprint;
  host.peers[0].echo_ms = stamp;
  host.peers[0].echo_at = joiner.clock - 5 * kMs;
  joiner.line.incoming.push_back({0, lobby_hello_datagram(host, false)});
  ASSERT_TRUE(joiner.poll(false));
  EXPECT_EQ(joiner.out.ping, 32);
}

// Both sides being ready makes the host send go, but not yet act on it. This peer never sends go
// back, so only the timeout can release the host: at exactly 1500 ms it still waits, and at 1501
// ms it goes.
TEST(LobbyPoll, GoWaitsForThePeersGoOrOneAndAHalfSeconds) {
  PolledCopy host(true);
  host.line.incoming.push_back({0, other_hello(false, true, false, 0)});
  ASSERT_TRUE(host.poll(true));
  EXPECT_TRUE(host.state->go_sent);
  EXPECT_FALSE(host.out.go);
  // The regular hello, then go four times at once.
  ASSERT_EQ(host.line.sent.size(), 5u);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(host.line.sent[i].bytes[18], 1);
  EXPECT_EQ(host.line.delivered, 1);

  host.clock += 1500 * kMs;
  host.poll(true);
  EXPECT_FALSE(host.out.go);
  host.clock += 1 * kMs;
  host.poll(true);
  EXPECT_TRUE(host.out.go);

  // A joiner seeing go decides at once, ready or not.
  PolledCopy joiner(false);
  joiner.line.incoming.push_back({0, other_hello(true, true, true, 3)});
  ASSERT_TRUE(joiner.poll(false));
  EXPECT_TRUE(joiner.out.go);
}

// The silence limit is tested on a connected joiner, so the hello has to be taken first. The limit
// is inclusive: 4999 ms passes and 5000 ms disconnects.
TEST(LobbyPoll, FiveSecondsOfSilenceAfterConnectingDisconnects) {
  PolledCopy joiner(false);
  joiner.line.incoming.push_back({0, other_hello(true, false, false, 2)});
  ASSERT_TRUE(joiner.poll(false));
  joiner.line.silent_ms = 4999;
  EXPECT_TRUE(joiner.poll(false));
  joiner.line.silent_ms = 5000;
  EXPECT_FALSE(joiner.poll(false));
  EXPECT_EQ(joiner.out.error, "Disconnected from the other player.");
  EXPECT_TRUE(joiner.out.failed);
}

// One hello lacks its last byte, one has a different byte 5, and one stops inside the four-byte
// tag. The poll still returns true, so a bad datagram neither connects the joiner nor ends its
// handshake.
TEST(LobbyPoll, ShortOrForeignDatagramsAreDropped) {
  PolledCopy joiner(false);
  std::vector<u8> short_hello = other_hello(true, true, false, 2);
  short_hello.pop_back();
  std::vector<u8> other_version = other_hello(true, true, false, 2);
  other_version[5] = 2;
  for (auto& bytes : {short_hello, other_version, std::vector<u8>{'T', 'N', 'P'}}) joiner.line.incoming.push_back({0, bytes});
  ASSERT_TRUE(joiner.poll(true));
  EXPECT_FALSE(joiner.out.connected);
}

}  // namespace
}  // namespace talvok
