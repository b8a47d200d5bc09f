#pragma once
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/loopback_udp.h"
#include "talvok/lobby_wire/lobby_message.h"
#include "talvok/live_view/live_view_state.h"

namespace talvok::spectate_test {

// The steady clock of a station under test: it moves only when the test says so.
struct StepClock {
  std::shared_ptr<std::atomic<kelprun::i64>> ns = std::make_shared<std::atomic<kelprun::i64>>(1'000'000'000);
  void advance_ms(kelprun::i64 ms) const { *ns += ms * 1'000'000; }
};

// The lines a station logged.
struct LogLines {
  std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
  std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
  bool contains(const std::string& part) const {
    std::lock_guard held(*lock);
    for (const std::string& line : *lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
};

// Polls `done` every 2 ms; false when it is still not done after `limit`.
template <class Done>
bool wait_until(Done done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A station whose lobby server is 127.0.0.1 at the port; without a step clock it runs on the
// steady clock, and its thread runs only when asked for.
inline SpectateSystem station_system(int server_port, const LogLines& log, std::optional<StepClock> clock = std::nullopt,
                                     bool run_thread = false, kelprun::u64 fingerprint = 0x0123456789abcdef) {
  SpectateSystem system = machine_spectate_system();
  if (clock) system.steady_ns = [ns = clock->ns] { return ns->load(); };
  system.lobby_server_address = [server_port](std::string& host, kelprun::u16& port) {
    host = "127.0.0.1";
    port = static_cast<kelprun::u16>(server_port);
    return true;
  };
  system.build_fingerprint = [fingerprint] { return fingerprint; };
  system.log = [log](const std::string& line) {
    std::lock_guard held(*log.lock);
    log.lines->push_back(line);
  };
  system.run_thread = run_thread;
  return system;
}

// A scripted lobby server: a socket on 127.0.0.1 that collects what a station sends and
// answers from its own address.
class ScriptedServer {
 public:
  ScriptedServer() { fd_ = test_support::open_loopback_udp(port_); }
  ~ScriptedServer() { ::close(fd_); }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  int port() const { return port_; }
  void send_to(int port, std::string_view bytes) const { test_support::send_loopback(fd_, port, bytes); }
  // Everything that arrived, waiting at most `wait_ms` for the first datagram.
  std::vector<std::string> take(int wait_ms = 20) const {
    std::vector<std::string> got;
    char buffer[4096];
    pollfd readable{fd_, POLLIN, 0};
    if (::poll(&readable, 1, wait_ms) <= 0) return got;
    while (true) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n < 0) return got;
      got.emplace_back(buffer, static_cast<std::size_t>(n));
    }
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

inline bool is_message(const std::string& datagram, std::string_view kind, LobbyMessage* out = nullptr) {
  LobbyMessage message;
  if (!parse_lobby_message(datagram.data(), datagram.size(), message) || message.kind != kind) return false;
  if (out) *out = message;
  return true;
}

inline std::vector<std::string> of_kind(const std::vector<std::string>& datagrams, SpectateKind kind) {
  std::vector<std::string> found;
  for (const std::string& d : datagrams) {
    SpectateHeader header;
    if (read_spectate_header(d, header) && header.kind == kind) found.push_back(d);
  }
  return found;
}

inline int count_messages(const std::vector<std::string>& datagrams, std::string_view kind) {
  int n = 0;
  for (const std::string& d : datagrams) n += is_message(d, kind) ? 1 : 0;
  return n;
}

// A tick with the given slots, its inputs made from the index so that every tick differs.
inline SpectateTick numbered_tick(kelprun::u32 index, kelprun::u32 slots, bool checks) {
  SpectateTick tick;
  tick.slots = slots;
  for (std::size_t s = 0; s < kReplaySlots; ++s) {
    if (!(slots & (1u << s))) continue;
    tick.inputs[s].buttons = index * 4 + static_cast<kelprun::u32>(s);
    tick.inputs[s].extra[0] = static_cast<kelprun::u8>(index);
  }
  tick.has_checks = checks;
  if (checks) tick.checks = {index, index + 1, index + 2, index + 3, index + 4};
  return tick;
}

}  // namespace talvok::spectate_test
