/*
 * Drives UdpTransport over real loopback sockets and checks its fake line, receive queues, peer
 * tracking, blackout and keep-alive. The fake line tests run a second FakeLineRandom beside the
 * transport's, with the same seed, and predict from it which datagrams are lost and when the
 * others fall due. With a StepClock, time stands still until the test advances it, and deliver_due
 * then sends what has become due. The fixture tests wait in real time instead: they send, pump
 * received datagrams into the queues, and then pop or count them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "support/loopback_udp.h"
#include "talvok/transport/udp_transport.h"

namespace talvok {
namespace {

using std::chrono::milliseconds;

// A clock the test moves by hand.
struct StepClock {
  kelprun::i64 ns = 1'000'000'000;
  TransportClock clock() {
    // The lambda points at this StepClock, so the transport sees each advance at once. The clock
    // has to outlive the transport and stay where it is.
    return {[this] { return ns; }};
  }
  void advance_ms(kelprun::i64 ms) { ns += ms * 1'000'000; }
};

// The length must not be negative: a pop result of -1 would turn into a huge size and make the
// string constructor throw.
std::string text_of(const kelprun::u8* bytes, int length) {
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

// Views the string's own bytes. A temporary passed in lasts until the end of the full expression,
// long enough for the send call but not for a span kept afterwards.
std::span<const kelprun::u8> bytes_of(const std::string& text) {
  return {reinterpret_cast<const kelprun::u8*>(text.data()), text.size()};
}

// Datagrams that reach the scripted peer within a short wait.
std::vector<std::string> arrived(const test_support::LoopbackUdp& peer) {
  std::vector<std::string> got;
  // Takes datagrams off the socket until 50 ms pass in silence, so a second call does not see the
  // same ones again.
  while (const auto datagram = peer.receive(milliseconds(50))) {
    // Both tests are needed: "TNP1 abc" also has 8 bytes, but its fifth is a space, so it is kept.
    if (datagram->size() != 8 || datagram->rfind("TNP1\x08", 0) != 0) got.push_back(*datagram);  // no keep-alives
  }
  return got;
}

TEST(FakeLine, TheGeneratorIsXorshift64StarWithItsDefaultSeed) {
  FakeLineRandom random;
  // A xorshift state of zero would stay zero for good, so seed 0 has to select the default seed.
  random.seed(0);
  // Worked by hand from the state 0x9E3779B97F4A7C15.
  kelprun::u64 x = FakeLineRandom::kDefaultSeed;
  for (int i = 0; i < 5; ++i) {
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    // The product goes into the output alone; x carries on unmultiplied, and the upper 32 bits are
    // compared.
    EXPECT_EQ(random.next(), static_cast<kelprun::u32>((x * 0x2545F4914F6CDD1Dull) >> 32)) << i;
  }
  FakeLineRandom a, b;
  a.seed(7);
  b.seed(7);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.next(), b.next());
}

TEST(FakeLine, LossDelayAndJitterFollowTheSeededGenerator) {
  test_support::LoopbackUdp peer(0);
  StepClock clock;
  std::ostringstream log;
  UdpTransport transport(clock.clock(), &log);
  // The last four arguments are delay, jitter, loss percentage and seed, as the log line below
  // confirms.
  ASSERT_TRUE(transport.open_socket(0, "127.0.0.1", peer.local_port(), 40, 10, 8, 1234));
  EXPECT_NE(log.str().find("; fake line: 40 ms (+0-10) one way, 8% lost\n"), std::string::npos) << log.str();

  // The same seed worked by the model: loss then jitter for each datagram.
  FakeLineRandom model;
  model.seed(1234);
  std::vector<kelprun::i64> dues;
  int kept = 0;
  for (int i = 0; i < 200; ++i) {
    const bool lost = model.next() % 100 < 8;
    // The jitter is drawn just for a kept datagram; one draw too many or too few would shift every
    // later prediction. The remainder by 11 gives 0 to 10, so with the clock still, due times lie
    // 40 to 50 ms ahead.
    if (!lost) dues.push_back(clock.ns + (40 + static_cast<kelprun::i64>(model.next() % 11)) * 1'000'000), ++kept;
    transport.send_to_peer(bytes_of("TNP1 datagram " + std::to_string(i)));
  }
  EXPECT_EQ(transport.stats().offered, 200u);
  EXPECT_EQ(transport.stats().dropped, static_cast<kelprun::u64>(200 - kept));
  EXPECT_EQ(transport.held_back(), static_cast<std::size_t>(kept));
  clock.advance_ms(39);
  transport.deliver_due();
  EXPECT_EQ(transport.stats().sent, 0u) << "nothing before 40 ms";
  clock.advance_ms(5);  // 44 ms: those whose jitter was 0-4
  transport.deliver_due();
  const auto due_by = [&](kelprun::i64 at) {
    // Due times count inclusively: a datagram due at exactly 44 ms is expected to have gone at 44
    // ms.
    return static_cast<kelprun::u64>(std::count_if(dues.begin(), dues.end(), [&](kelprun::i64 d) { return d <= at; }));
  };
  EXPECT_EQ(transport.stats().sent, due_by(clock.ns));
  // Now 54 ms in, past the latest possible due time of 50 ms.
  clock.advance_ms(10);
  transport.deliver_due();
  EXPECT_EQ(transport.stats().sent, static_cast<kelprun::u64>(kept));
  EXPECT_EQ(arrived(peer).size(), static_cast<std::size_t>(kept));
}

TEST(FakeLine, FullLossDropsEverythingAndNoLossNeverStepsTheGenerator) {
  test_support::LoopbackUdp peer(0);
  std::ostringstream log;
  UdpTransport lossy({}, &log);
  ASSERT_TRUE(lossy.open_socket(0, "127.0.0.1", peer.local_port(), 0, 0, 100, 5));
  for (int i = 0; i < 20; ++i) lossy.send_to_peer(bytes_of("TNP1 lost"));
  EXPECT_EQ(lossy.stats().dropped, 20u);
  EXPECT_EQ(lossy.stats().sent, 0u);

  StepClock clock;
  UdpTransport jitter_only(clock.clock(), &log);
  ASSERT_TRUE(jitter_only.open_socket(0, "127.0.0.1", peer.local_port(), 0, 5, 0, 99));
  FakeLineRandom model;
  model.seed(99);
  jitter_only.send_to_peer(bytes_of("TNP1 a"));
  const kelprun::u32 first_jitter = model.next() % 6;  // the only step: no loss step before it
  // Moves by exactly the predicted jitter, 0 to 5 ms, so a datagram given a longer one would still
  // be held back.
  clock.advance_ms(first_jitter);
  jitter_only.deliver_due();
  EXPECT_EQ(jitter_only.stats().sent, 1u);
}

class TransportPair : public ::testing::Test {
 protected:
  // Declared before the transport, which keeps a pointer to it: members are destroyed in reverse
  // order, so the log outlives its user.
  std::ostringstream log;
  test_support::LoopbackUdp peer{0};
  UdpTransport transport{{}, &log};
  kelprun::u8 buffer[kDatagramBuffer];

  void open_with_peer() { ASSERT_TRUE(transport.open_socket(0, "127.0.0.1", peer.local_port(), 0, 0, 0, 1)); }
  // Pumps until both queues hold at least the given counts, for about 400 ms at the least before
  // giving up. It reports no failure, so callers check the counts themselves, and it does not pump
  // at all when the counts are already met.
  void wait_queued(std::size_t netplay, std::size_t lobby) {
    for (int i = 0; i < 200 && (transport.netplay_queued() < netplay || transport.lobby_queued() < lobby); ++i) {
      std::this_thread::sleep_for(milliseconds(2));
      transport.receive_pump();
    }
  }
};

TEST_F(TransportPair, AKeepAliveOnlyRefreshesThePeerAndLobbyMessagesGoToTheirOwnQueue) {
  open_with_peer();
  test_support::LoopbackUdp reply(transport.local_port());
  // This socket has another port than the fixture's peer, so it must be made the known peer first.
  ASSERT_TRUE(transport.set_peer("127.0.0.1", reply.local_port()));
  // The explicit length keeps the zero bytes; built from the bare literal, the string would end
  // after 6 bytes.
  ASSERT_TRUE(reply.send(std::string("TNP1\x08\x01\x00\x00", 8)));
  ASSERT_TRUE(reply.send(std::string("TNP1\x08\x01\x00\x00!", 9)));
  ASSERT_TRUE(reply.send("TNL1 from the peer"));
  wait_queued(1, 1);
  EXPECT_EQ(transport.netplay_queued(), 1u) << "the 8-byte keep-alive is not queued, the 9-byte one is";
  EXPECT_EQ(transport.lobby_queued(), 1u);
  EXPECT_EQ(transport.ms_since_lobby_heard(), 1'000'000) << "a lobby message from the peer is the peer's";
  const int got = transport.pop_netplay_datagram(buffer, sizeof buffer);
  EXPECT_EQ(got, 9);
  std::string host;
  int port = 0;
  EXPECT_EQ(text_of(buffer, transport.pop_lobby_datagram(buffer, sizeof buffer, host, port)), "TNL1 from the peer");
  EXPECT_EQ(host, "127.0.0.1");
  EXPECT_EQ(port, reply.local_port());
}

TEST_F(TransportPair, ANewPortOfThePeersAddressIsTheSameSenderOnlyForNetplayDatagrams) {
  open_with_peer();
  test_support::LoopbackUdp moved(transport.local_port());  // the peer's NAT gave it a new port
  ASSERT_TRUE(moved.send("TNP1 from a new port"));
  ASSERT_TRUE(moved.send("XXXX from a new port"));
  // Both datagrams land in the netplay queue, the XXXX one too; the sender is judged when they are
  // popped.
  wait_queued(2, 0);
  // A start value that no expected result uses, so the 0 below must come from the pop.
  int slot = -9;
  ASSERT_EQ(text_of(buffer, transport.pop_slot_datagram(buffer, sizeof buffer, slot)), "TNP1 from a new port");
  EXPECT_EQ(slot, 0);
  EXPECT_NE(log.str().find("[netplay] peer 0's port is now " + std::to_string(moved.local_port())), std::string::npos);
  EXPECT_EQ(transport.peer_text(), "127.0.0.1:" + std::to_string(moved.local_port()));
  // Not a netplay datagram: sender -1, which a copy with a known peer throws away.
  EXPECT_EQ(transport.pop_slot_datagram(buffer, sizeof buffer, slot), -1);
}

TEST_F(TransportPair, TheQueuesKeepTheirLimits) {
  open_with_peer();
  test_support::LoopbackUdp reply(transport.local_port());
  ASSERT_TRUE(transport.set_peer("127.0.0.1", reply.local_port()));
  for (int i = 0; i < 300; ++i) {
    ASSERT_TRUE(reply.send("TNL1 " + std::to_string(i)));
    // Empties the socket after every 50 messages, since the system may drop datagrams when a
    // receive buffer fills. At i = 49 it waits for 50 queued, or for the limit if that is smaller.
    if (i % 50 == 49) wait_queued(0, std::min<std::size_t>(i + 1, kLobbyQueueLimit));
  }
  wait_queued(0, kLobbyQueueLimit);
  // The wait stops as soon as the limit is reached, so one more pump offers any messages left over
  // to the full queue.
  transport.receive_pump();
  EXPECT_EQ(transport.lobby_queued(), kLobbyQueueLimit);
  std::string host;
  int port = 0;
  EXPECT_EQ(text_of(buffer, transport.pop_lobby_datagram(buffer, sizeof buffer, host, port)), "TNL1 0") << "the newest lose";
}

TEST_F(TransportPair, DuringABlackoutNothingGoesOrComes) {
  open_with_peer();
  transport.start_blackout(300);
  EXPECT_NE(log.str().find("[netplay] test: nothing goes or comes for 300 ms\n"), std::string::npos);
  transport.send_to_peer(bytes_of("TNP1 in the dark"));
  EXPECT_EQ(transport.stats().dropped, 1u);
  EXPECT_TRUE(arrived(peer).empty());
}

TEST_F(TransportPair, APortUnreachableFromTheKnownPeerMarksItGoneOnlyWithResetsReported) {
  int closed_port = 0;
  {
    // Binds a port and frees it at the end of the scope, which leaves a port number with
    // presumably no listener.
    test_support::LoopbackUdp gone(0);
    closed_port = gone.local_port();
  }
  ASSERT_TRUE(transport.open_socket(0, "127.0.0.1", closed_port, 0, 0, 0, 1));
  // The round without reports must come first: nothing here clears the gone mark between rounds.
  // That round runs all 50 waits, about 100 ms, to give an unreachable notice time to arrive.
  for (const bool on : {false, true}) {
    transport.report_resets(on);
    transport.send_to_peer(bytes_of("TNP1 to nobody"));
    for (int i = 0; i < 50 && !transport.peer_gone(); ++i) {
      std::this_thread::sleep_for(milliseconds(2));
      transport.receive_pump();
    }
    EXPECT_EQ(transport.peer_gone(), on) << on;
  }
}

TEST_F(TransportPair, ClosingSendsWhatTheFakeLineHeldBack) {
  // With a delay of 5000 ms the datagram cannot fall due during the test, so its arrival shows
  // that closing sent it.
  ASSERT_TRUE(transport.open_socket(0, "127.0.0.1", peer.local_port(), 5000, 0, 0, 1));
  transport.send_to_peer(bytes_of("TNP1 held"));
  EXPECT_EQ(transport.held_back(), 1u);
  transport.close_socket();
  EXPECT_EQ(arrived(peer), std::vector<std::string>{"TNP1 held"});
  EXPECT_FALSE(transport.is_open());
}

// The keep-alive thread reads the addresses while the main thread changes them (a race
// detector's case); every 250 ms each known slot gets the 8-byte probe.
TEST_F(TransportPair, TheKeepAliveReachesEachKnownSlotWhileAddressesChange) {
  test_support::LoopbackUdp second(0);
  open_with_peer();
  // 600 ms leaves room for two rounds of the 250 ms keep-alive.
  const auto until = std::chrono::steady_clock::now() + milliseconds(600);
  int changes = 0;
  while (std::chrono::steady_clock::now() < until) {
    // Alternates between slots 1 and 2 with the same address, so one round should bring two probes
    // to the second socket.
    ASSERT_TRUE(transport.set_slot_address(1 + changes % 2, "127.0.0.1", second.local_port()));
    ++changes;
    std::this_thread::sleep_for(milliseconds(1));
  }
  int probes = 0;
  // Counts the probes that piled up during the loop. The 20 ms wait is far shorter than the gap
  // between rounds, so the running keep-alive cannot prolong this for ever.
  while (const auto datagram = second.receive(milliseconds(20))) {
    if (*datagram == std::string("TNP1\x08\x01\x00\x00", 8)) ++probes;
  }
  EXPECT_GE(probes, 2) << "two slots at that address, at least one round of probes";
  const auto to_peer = peer.receive(milliseconds(300));
  ASSERT_TRUE(to_peer.has_value());
  EXPECT_EQ(*to_peer, std::string("TNP1\x08\x01\x00\x00", 8));
}

}  // namespace
}  // namespace talvok
