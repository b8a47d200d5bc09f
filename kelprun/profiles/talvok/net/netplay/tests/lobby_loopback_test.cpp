// Two copies on loopback sockets: the handshake until go, then the battle-start exchange, over
// a lossy, jittery line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <thread>

#include "talvok/netplay/bootstrap.h"
#include "talvok/netplay/lobby_poll.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kEntries = 0x08A4037C;
constexpr u32 kSeed = 0x08BB5D88;

struct Copy {
  std::ostringstream log;
  std::unique_ptr<NetplayState> state = std::make_unique<NetplayState>();
  UdpTransport transport{{}, &log};
  TransportLine line{transport};
  kelprun::GuestMemory memory{0x2000000};
  LobbyPoll out;
  bool went = false;
  bool exchanged = false;
  u32 seed = 0;

  Copy(bool host, kelprun::i64 delay, kelprun::u64 line_seed) {
    state->log = &log;
    state->online = state->from_lobby = state->rollback_on = true;
    state->is_host = host;
    state->input_delay = delay;
    state->lobby_fingerprint = 0x5151;
    state->local_mask = host ? 0b0101 : 0b1010;
    state->peers[0].slots = state->local_mask ^ 0b1111;
    EXPECT_TRUE(transport.open_socket(0, "", 0, 3, 4, 20, line_seed));
    for (u32 n = 0; n < 4; ++n) memory.store32(kEntries + 440 * n + 8, (host ? 10 : 20) + n);
    memory.store32(kSeed, host ? 0x2468u : 0x1357u);
    memory.store32(0x08A41448 + 12, 6);
  }

  // As the game's frames would after the exchange: the fake line's held datagrams still go.
  void keep_line(const std::atomic<int>& finished) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (finished.load() < 2 && std::chrono::steady_clock::now() < deadline) {
      transport.deliver_due();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  void run() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!went && std::chrono::steady_clock::now() < deadline) {
      if (!netplay_lobby_poll(*state, line, true, out)) return;
      went = out.go;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (went) exchanged = netplay_bootstrap(*state, line, memory, seed);
  }
};

TEST(LobbyLoopback, HandshakeAndExchangeAgreeOverALossyLine) {
  Copy host(true, 11, 17), joiner(false, 2, 23);
  ASSERT_TRUE(joiner.transport.set_peer("127.0.0.1", host.transport.local_port()));
  std::atomic<int> finished{0};
  std::thread a([&] {
    host.run();
    ++finished;
    host.keep_line(finished);
  });
  std::thread b([&] {
    joiner.run();
    ++finished;
    joiner.keep_line(finished);
  });
  a.join();
  b.join();
  ASSERT_TRUE(host.went) << host.out.error << host.log.str();
  ASSERT_TRUE(joiner.went) << joiner.out.error << joiner.log.str();
  EXPECT_EQ(joiner.state->input_delay, 8);
  ASSERT_TRUE(host.exchanged) << host.log.str();
  ASSERT_TRUE(joiner.exchanged) << joiner.log.str();
  EXPECT_EQ(host.seed, 0x2468u);
  EXPECT_EQ(joiner.seed, 0x2468u);
  EXPECT_EQ(host.state->fingerprint, joiner.state->fingerprint);
  for (kelprun::GuestMemory* m : {&host.memory, &joiner.memory}) {
    EXPECT_EQ(m->load32(kSeed), 0x2468u);
    const u32 characters[] = {10, 21, 12, 23};
    for (u32 n = 0; n < 4; ++n) EXPECT_EQ(m->load32(kEntries + 440 * n + 8), characters[n]) << n;
  }
}

}  // namespace
}  // namespace talvok
