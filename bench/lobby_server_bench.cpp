// The lobby server on the loopback: 1,000 and 4,000 clients, a socket each, at a client's
// period (one request a second, above what a client sends), then a ramp to saturation.
// Latency is measured from the echoed "t" (microseconds here), and set beside a bare UDP
// echo on the same loop at the same load.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_udp.h"
#include "talvok/lobby_server/lobby_service.h"
#include "talvok/lobby_server/lobby_store.h"
#include "talvok/lobby_server/server_program.h"
#include "talvok/lobby_wire/hex_text.h"
#include "talvok/lobby_wire/identity_token.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace {

using Clock = std::chrono::steady_clock;
using test_support::LoopbackUdp;

// The count is cut to 32 bits and wraps about every 71.6 minutes. Unsigned subtraction still gives
// the right latency across a wrap: sent at 4294967290 and received at 10 is 16 µs.
kelprun::u32 clock_us() {
  return static_cast<kelprun::u32>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
}

// The server (or the bare echo) on a thread of its own, on one socket.
class ServerThread {
 public:
  explicit ServerThread(bool bare_echo) {
    if (bare_echo) {
      echo_ = std::make_unique<LoopbackUdp>(0);
      port_ = echo_->local_port();
      thread_ = std::thread([this] { run_echo(); });
      return;
    }
    // Port 0 lets the system choose a free port, which is read back before any client is made.
    server_ = talvok::UdpLobbyServer::bind("127.0.0.1", 0);
    port_ = server_->bound_port();
    talvok::ServiceOptions options;
    kelprun::u64 state = 98;
    // A generator with a fixed start, so each server gets the same sequence of numbers. The state
    // lives in the lambda, and the multiplication wraps at 64 bits.
    options.random = [state]() mutable { return state = state * 6364136223846793005ull + 1; };
    service_ = std::make_unique<talvok::LobbyService>(store_, options);
    thread_ = std::thread([this] { server_->serve(*service_, nullptr, [this] { return stop_.load(); }); });
  }
  // The thread uses the members through `this`, so it has to be joined before they are destroyed.
  // The flag goes first, or the join would wait for a loop that never ends.
  ~ServerThread() {
    stop_ = true;
    thread_.join();
  }
  int port() const { return port_; }

 private:
  void run_echo() {
    std::array<char, 2048> buffer{};
    while (!stop_) {
      sockaddr_in from{};
      socklen_t length = sizeof from;
      // Without a timeout an idle recvfrom would block for good and the destructor's join would
      // hang; with 100 ms the loop gets back to stop_.
      timeval wait{0, 100'000};
      ::setsockopt(echo_->fd(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
      const ssize_t got = ::recvfrom(echo_->fd(), buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
      // A timeout returns -1 and sends nothing. The bytes go back unchanged, so the reader finds
      // the request's own "t" in them.
      if (got > 0) ::sendto(echo_->fd(), buffer.data(), static_cast<size_t>(got), 0, reinterpret_cast<sockaddr*>(&from), length);
    }
  }

  std::atomic<bool> stop_{false};
  // Declared before service_, which is built on it, so it is destroyed after it.
  talvok::LobbyStore store_;
  std::unique_ptr<talvok::UdpLobbyServer> server_;
  std::unique_ptr<talvok::LobbyService> service_;
  std::unique_ptr<LoopbackUdp> echo_;
  int port_ = 0;
  std::thread thread_;
};

struct Client {
  std::unique_ptr<LoopbackUdp> udp;
  std::string uuid;
  std::string token;
};

// The index fills the seed's first four bytes, lowest first, which makes the ids distinct and the
// same in each run: client 258 starts with the bytes 02 01 00 00. Each client keeps a socket open,
// so the process's limit on open files has to exceed the count.
std::vector<Client> make_clients(int count, int port) {
  std::vector<Client> clients;
  for (int i = 0; i < count; ++i) {
    std::string seed(16, '\0');
    for (int b = 0; b < 4; ++b) seed[static_cast<std::size_t>(b)] = static_cast<char>(i >> (8 * b));
    Client client{std::make_unique<LoopbackUdp>(port), talvok::hex_encode(seed), {}};
    client.token = talvok::make_identity_token(client.uuid, talvok::hex_encode(seed + seed));
    clients.push_back(std::move(client));
  }
  return clients;
}

std::string request(const Client& client, int sequence) {
  // Latency counts from this moment, not from the time the request was due, and so includes
  // building the message.
  const std::string t = std::to_string(clock_us());
  switch (sequence % 3) {
    case 0:
      return talvok::build_lobby_message("REGISTER", {{"uuid", client.uuid}, {"token", client.token}, {"name", "Bench"}, {"t", t}});
    case 1:
      return talvok::build_lobby_message("LIST", {{"t", t}});
    default:
      return talvok::build_lobby_message("LEADERBOARD", {{"uuid", client.uuid}, {"token", client.token}, {"t", t}});
  }
}

struct LoadResult {
  long long sent = 0;
  long long answered = 0;
  double seconds = 0;
  double p50_us = 0;
  double p99_us = 0;
};

// Every client sends in turn, spread evenly, at `rate` requests a second in all, for `seconds`;
// the replies are read on another thread until 300 ms after the last send.
LoadResult run_load(std::vector<Client>& clients, double rate, double seconds) {
  const int poller = ::epoll_create1(0);
  for (std::size_t i = 0; i < clients.size(); ++i) {
    // The event carries the client's index, which leads the reader straight to its socket; the
    // vector must not change while the reader runs.
    epoll_event event{EPOLLIN, {.u64 = i}};
    ::epoll_ctl(poller, EPOLL_CTL_ADD, clients[i].udp->fd(), &event);
  }
  std::atomic<bool> sending{true};
  std::vector<kelprun::u32> latencies;
  // Room for each expected reply and a few more, so that growing the vector does not disturb the
  // measurement.
  latencies.reserve(static_cast<std::size_t>(rate * seconds) + 16);
  std::thread reader([&] {
    std::array<epoll_event, 256> events{};
    std::array<char, 4096> buffer{};
    auto quiet_since = Clock::now();
    while (sending || Clock::now() - quiet_since < std::chrono::milliseconds(300)) {
      // The 20 ms limit lets the loop look at `sending` again when nothing arrives.
      const int ready = ::epoll_wait(poller, events.data(), static_cast<int>(events.size()), 20);
      for (int e = 0; e < ready; ++e) {
        const int fd = clients[events[e].data.u64].udp->fd();
        ssize_t got = 0;
        // Empties the socket without blocking; recv returns -1 once no datagram is left.
        while ((got = ::recv(fd, buffer.data(), buffer.size(), MSG_DONTWAIT)) > 0) {
          const kelprun::u32 now = clock_us();
          // Replies, and the bare echo's copies of the requests, end with the "t" line.
          const std::string_view text(buffer.data(), static_cast<std::size_t>(got));
          // The last match is taken, and t + 3 steps over the newline, the letter and the equals
          // sign. A datagram without the line is not counted, so its request shows up as lost.
          const std::size_t t = text.rfind("\nt=");
          if (t == std::string_view::npos) continue;
          const kelprun::u32 sent_at = static_cast<kelprun::u32>(std::stoul(std::string(text.substr(t + 3))));
          latencies.push_back(now - sent_at);
        }
      }
      if (!sending && ready > 0) quiet_since = Clock::now();
    }
  });
  LoadResult result;
  const auto start = Clock::now();
  const long long total = static_cast<long long>(rate * seconds);
  for (long long n = 0; n < total; ++n) {
    // Due times are reckoned from the start, not from the last send, so delays do not add up: at
    // 4,000 a second, request 2 is due at 500 µs. A sender that is late sends without sleeping
    // until it has caught up.
    const auto due = start + std::chrono::nanoseconds(static_cast<long long>(n * 1e9 / rate));
    if (Clock::now() < due) std::this_thread::sleep_until(due);
    Client& client = clients[static_cast<std::size_t>(n) % clients.size()];
    // The sequence is the number of full rounds so far. With 1,000 clients, request 2005 goes to
    // client 5 in round 2, a LEADERBOARD.
    client.udp->send(request(client, static_cast<int>(n / static_cast<long long>(clients.size()))));
    ++result.sent;
  }
  // Covers the sending only; the reader's wait for late replies would lower the rate.
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  sending = false;
  // After the join nothing else touches `latencies` or waits on the poller, so the one can be read
  // without a lock and the other closed.
  reader.join();
  ::close(poller);
  result.answered = static_cast<long long>(latencies.size());
  if (!latencies.empty()) {
    std::sort(latencies.begin(), latencies.end());
    // For 3,000 replies these are entries 1500 and 2970 of the sorted list; both indexes stay in
    // range for any list that is not empty.
    result.p50_us = latencies[latencies.size() / 2];
    result.p99_us = latencies[latencies.size() * 99 / 100];
  }
  return result;
}

void report(benchmark::State& state, const LoadResult& result) {
  state.counters["requests_per_s"] = static_cast<double>(result.answered) / result.seconds;
  state.counters["lost"] = static_cast<double>(result.sent - result.answered);
  state.counters["p50_us"] = result.p50_us;
  state.counters["p99_us"] = result.p99_us;
}

// The clients at their period: one request a client a second, for three seconds.
void BM_LobbyServerClientsAtTheirPeriod(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ServerThread server(false);
    auto clients = make_clients(count, server.port());
    // A total rate equal to the number of clients is one request each a second, so three seconds
    // take each client through REGISTER, LIST and LEADERBOARD once.
    const LoadResult lobby = run_load(clients, count, 3.0);
    ServerThread echo(true);
    // The first set of clients is still open here, so 4,000 clients mean 8,000 client sockets at
    // once.
    auto echo_clients = make_clients(count, echo.port());
    const LoadResult bare = run_load(echo_clients, count, 3.0);
    report(state, lobby);
    state.counters["echo_p99_us"] = bare.p99_us;
  }
}
BENCHMARK(BM_LobbyServerClientsAtTheirPeriod)->Arg(1000)->Arg(4000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// 4,000 clients asking ever faster until the server drops more than 1% or falls behind.
void BM_LobbyServerRampToSaturation(benchmark::State& state) {
  for (auto _ : state) {
    ServerThread server(false);
    auto clients = make_clients(4000, server.port());
    LoadResult best;
    for (double rate = 10'000; rate <= 640'000; rate *= 1.2) {
      const LoadResult step = run_load(clients, rate, 1.0);
      const double achieved = static_cast<double>(step.answered) / step.seconds;
      // At 10,000 a second the step passes with at least 9,900 of 10,000 answered and 9,000
      // answers a second. The second test also ends the ramp when the sender cannot keep its pace,
      // since the step then takes longer. `best` keeps the last step that passed.
      if (step.answered < step.sent * 99 / 100 || achieved < rate * 0.9) break;
      best = step;
    }
    report(state, best);
  }
}
BENCHMARK(BM_LobbyServerRampToSaturation)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
