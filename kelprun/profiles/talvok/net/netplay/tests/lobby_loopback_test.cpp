// Two copies on loopback sockets: the handshake until go, then the battle-start exchange, over
// a lossy, jittery line. Each copy is a process of its own, as in play: the exchange's end
// writes the process-wide determinism state, which two copies in one process would share.
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <sstream>
#include <thread>

#include "setup_words.h"
#include "talvok/netplay/bootstrap.h"
#include "talvok/netplay/lobby_poll.h"

namespace talvok {
namespace {

using kelprun::u32;


// What a copy ends with, as plain bytes that cross from one process to the other.
struct Outcome {
  bool went = false;
  bool exchanged = false;
  u32 seed = 0;
  kelprun::u64 fingerprint = 0;
  kelprun::i64 input_delay = 0;
  u32 seed_word = 0;
  u32 characters[4] = {};
  char error[256] = {};
  char log_tail[1024] = {};
};

struct UdpCopy {
  std::ostringstream log;
  std::unique_ptr<NetplayState> state = std::make_unique<NetplayState>();
  UdpTransport transport{{}, &log};
  TransportLine line{transport};
  kelprun::GuestMemory memory{0x2000000};
  LobbyPoll out;
  bool went = false;
  bool exchanged = false;
  bool opened = false;
  u32 seed = 0;

  UdpCopy(bool host, kelprun::i64 delay, kelprun::u64 line_seed) {
    state->log = &log;
    state->online = state->from_lobby = state->rollback_on = true;
    state->is_host = host;
    state->input_delay = delay;
    state->lobby_fingerprint = 0x5151;
    state->local_mask = host ? 0b0101 : 0b1010;
    state->peers[0].slots = state->local_mask ^ 0b1111;
    opened = transport.open_socket(0, "", 0, 3, 4, 20, line_seed);
    for (u32 n = 0; n < 4; ++n) memory.store32(kEntries + 440 * n + 8, (host ? 10 : 20) + n);
    memory.store32(kSeed, host ? 0x2468u : 0x1357u);
    memory.store32(0x08A41448 + 12, 6);
  }

  // As the game's frames would after the exchange: the fake line's held datagrams still go
  // until the other copy is done too.
  void keep_line(const std::function<bool()>& other_done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!other_done() && std::chrono::steady_clock::now() < deadline) transport.deliver_due();
  }

  void run() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (opened && !went && std::chrono::steady_clock::now() < deadline) {
      if (!netplay_lobby_poll(*state, line, true, out)) return;
      went = out.go;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (went) exchanged = netplay_bootstrap(*state, line, memory, seed);
  }

  Outcome outcome() const {
    Outcome o;
    o.went = went;
    o.exchanged = exchanged;
    o.seed = seed;
    o.fingerprint = state->fingerprint;
    o.input_delay = state->input_delay;
    o.seed_word = memory.load32(kSeed);
    for (u32 n = 0; n < 4; ++n) o.characters[n] = memory.load32(kEntries + 440 * n + 8);
    std::strncpy(o.error, out.error.c_str(), sizeof o.error - 1);
    const std::string text = log.str();
    std::strncpy(o.log_tail, text.c_str() + (text.size() > 1000 ? text.size() - 1000 : 0), sizeof o.log_tail - 1);
    return o;
  }
};

// True once the descriptor has something to read, after waiting at most 1 ms.
bool readable(int fd) {
  pollfd waiting{fd, POLLIN, 0};
  return ::poll(&waiting, 1, 1) > 0;
}

bool read_all(int fd, void* data, std::size_t size) {
  auto* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, at, size);
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// No SIGPIPE when the other process has already gone.
bool write_all(int fd, const void* data, std::size_t size) {
  const auto* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::send(fd, at, size, MSG_NOSIGNAL);
    if (put <= 0) return false;
    at += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

// The host's process: its port to the parent, its run, its outcome, then its line kept until
// the parent says it is done. Exits without returning.
[[noreturn]] void host_process(int parent) {
  UdpCopy host(true, 11, 17);
  const int port = host.opened ? host.transport.local_port() : 0;
  if (!write_all(parent, &port, sizeof port)) ::_exit(3);
  host.run();
  const Outcome outcome = host.outcome();
  if (!write_all(parent, &outcome, sizeof outcome)) ::_exit(3);
  host.keep_line([&] { return readable(parent); });
  host.transport.close_socket();
  ::_exit(0);
}

TEST(LobbyLoopback, HandshakeAndExchangeAgreeOverALossyLine) {
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
  // Forked before this process starts a thread: the child has all it needs.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ends[0]);
    host_process(ends[1]);
  }
  ::close(ends[1]);
  const int host_link = ends[0];
  int host_port = 0;
  Outcome host;
  bool host_reported = false;
  UdpCopy joiner(false, 2, 23);
  if (read_all(host_link, &host_port, sizeof host_port) && host_port > 0 && joiner.opened &&
      joiner.transport.set_peer("127.0.0.1", host_port)) {
    joiner.run();
    joiner.keep_line([&] { return readable(host_link); });
    host_reported = read_all(host_link, &host, sizeof host);
  }
  const char done = 1;
  write_all(host_link, &done, 1);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ::close(host_link);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the host's process ended with " << status;
  ASSERT_GT(host_port, 0) << "the host's socket did not open";
  ASSERT_TRUE(joiner.opened);
  ASSERT_TRUE(host_reported) << "the host's process gave no outcome";

  const Outcome joined = joiner.outcome();
  ASSERT_TRUE(host.went) << host.error << host.log_tail;
  ASSERT_TRUE(joined.went) << joined.error << joined.log_tail;
  EXPECT_EQ(joined.input_delay, 8);
  ASSERT_TRUE(host.exchanged) << host.log_tail;
  ASSERT_TRUE(joined.exchanged) << joined.log_tail;
  EXPECT_EQ(host.seed, 0x2468u);
  EXPECT_EQ(joined.seed, 0x2468u);
  EXPECT_EQ(host.fingerprint, joined.fingerprint);
  const Outcome* const both[] = {&host, &joined};
  for (const Outcome* o : both) {
    EXPECT_EQ(o->seed_word, 0x2468u);
    const u32 characters[] = {10, 21, 12, 23};
    for (u32 n = 0; n < 4; ++n) EXPECT_EQ(o->characters[n], characters[n]) << n;
  }
}

}  // namespace
}  // namespace talvok
