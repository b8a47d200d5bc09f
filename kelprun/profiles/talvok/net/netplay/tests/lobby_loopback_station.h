#pragma once
// Lobby stations on real loopback sockets, each on its own netplay link and LAN socket with a
// step clock, and the lobby server's service on a loopback socket of its own.
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

#include "support/loopback_udp.h"
#include "talvok/lobby/lobby_client.h"
#include "talvok/lobby/online_screens.h"
#include "talvok/lobby_server/lobby_service.h"
#include "talvok/lobby_server/lobby_store.h"
#include "talvok/netplay/lobby_socket.h"

namespace talvok {

// A test group port of this process's own, so parallel runs do not hear each other.
inline int test_lan_port() { return 28000 + static_cast<int>(::getpid() % 2000); }

struct Station {
  std::ostringstream netplay_log;
  std::unique_ptr<NetplayState> netplay = std::make_unique<NetplayState>();
  // The transport keeps the steady clock unless a test puts it on the stations' step clock.
  bool transport_on_step_clock = false;
  UdpTransport transport{{[this] { return transport_now(); }}, &netplay_log};
  NetplayLobbySocket socket{*netplay, transport, 0x5151};
  std::map<std::string, std::string> environment;
  std::vector<std::string> logs;
  kelprun::u64 clock_ns = 7'000'000'000ull;
  std::unique_ptr<LanSocket> lan;
  std::unique_ptr<LobbyClient> client;
  int started = 0;

  // `fingerprint` is the build's that the room handshake compares: the program's own when the
  // other side is the program.
  Station(const std::string& name, const std::string& fake_line, const std::string& server = "lan",
          std::vector<std::string> local_addresses = {"127.0.0.1"}, kelprun::u64 fingerprint = 0x5151)
      : socket{*netplay, transport, fingerprint} {
    netplay->log = &netplay_log;
    environment["TALVOK_LOBBY_SERVER"] = server;
    environment["TALVOK_CONNECTION"] = "lan";
    if (!fake_line.empty()) environment["TALVOK_DEV_NETPLAY_FAKE"] = fake_line;
    LobbySystem system;
    system.steady_ns = [this] { return clock_ns; };
    system.random_hex = random_hex;
    system.environment = [this](const char* key) -> std::optional<std::string> {
      const auto found = environment.find(key);
      return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    system.log = [this](const std::string& line) { logs.push_back(line); };
    system.resolve_ipv4 = [](const std::string& host) -> std::optional<std::string> { return host; };
    system.local_ipv4 = [local_addresses] { return local_addresses; };
    LanSocketConfig config;
    config.port = test_lan_port();
    config.interface = "127.0.0.1";
    lan = machine_lan_socket(config, system.environment, system.log);
    client = std::make_unique<LobbyClient>(system, socket, lan.get());
    client->profile.name = name;
    client->profile.player_uuid = random_hex(16);
    client->profile.player_secret = random_hex(32);
    client->profile.profile_path = "/nonexistent/talvok_profile.ini";
    client->profile.loaded = true;  // the identity above, never a profile file's
    client->profile.port = 0;
    client->open_lan_socket();
  }
  LobbyState& state() { return client->state; }
  kelprun::i64 transport_now() const {
    if (transport_on_step_clock) return static_cast<kelprun::i64>(clock_ns);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  // One pass of the online screens: pump, tick, and in a room the ready step.
  void pass() {
    transport.deliver_due();
    client->lobby_lan_pump();
    client->lobby_tick();
    if (state().screen == 6 && started == 0 && client->room_ready_step() == 3) started = 3;
    clock_ns += 16'000'000ull;
  }
  // One frame of the online screens with the given input, as the online loop runs it.
  LobbyScreenView view;
  int outcome = 0;
  int frame(const LobbyInput& input = {}) {
    transport.deliver_due();
    outcome = online_screens_frame(*client, 4, input, view);
    clock_ns += 16'000'000ull;
    return outcome;
  }
  bool logged(const std::string& prefix) const {
    for (const auto& line : logs) {
      if (line.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }
};

// Runs a step of every station until the condition holds; false past the pass or time bound.
template <typename Step, typename Condition>
bool run_bounded(std::vector<Station*> stations, Step step, Condition done, int max_passes) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int pass = 0; pass < max_passes && std::chrono::steady_clock::now() < deadline; ++pass) {
    for (Station* station : stations) step(*station);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

// Passes of the lobby alone (pump, tick and the room's ready step).
template <typename Condition>
bool run_until(std::vector<Station*> stations, Condition done, int max_passes = 1500) {
  return run_bounded(stations, [](Station& s) { s.pass(); }, done, max_passes);
}

// The cross button as the online loop reads it: the pad's own field and the shared confirm.
inline LobbyInput cross() {
  LobbyInput input;
  input.pad_a = input.confirm = true;
  return input;
}

// Frames of the online screens with no key pressed.
template <typename Condition>
bool frames_until(std::vector<Station*> stations, Condition done, int max_passes = 1500) {
  return run_bounded(stations, [](Station& s) { s.frame(); }, done, max_passes);
}

// The lobby server's service on a loopback socket and a thread of its own.
class ServerThread {
 public:
  ServerThread() : service_(store_, options()) {
    fd_ = test_support::open_loopback_udp(port_);
    thread_ = std::thread([this] { serve(); });
  }
  ~ServerThread() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }
  std::string endpoint() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  static ServiceOptions options() {
    ServiceOptions options;
    options.random = [n = kelprun::u64{0x1234}]() mutable { return n = n * 6364136223846793005ull + 1; };
    return options;
  }
  void serve() {
    char buffer[4096];
    std::vector<OutDatagram> out;
    while (!stop_) {
      pollfd waiting{fd_, POLLIN, 0};
      if (::poll(&waiting, 1, 5) <= 0) continue;
      sockaddr_in from{};
      socklen_t length = sizeof from;
      const ssize_t got = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
      if (got < 0) continue;
      out.clear();
      const auto now_ms = static_cast<kelprun::u64>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
      service_.handle({ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)}, {buffer, static_cast<std::size_t>(got)}, now_ms, out);
      for (const OutDatagram& reply : out) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(reply.to.address);
        to.sin_port = htons(reply.to.port);
        ::sendto(fd_, reply.bytes.data(), reply.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
      }
    }
  }

  LobbyStore store_;
  LobbyService service_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace talvok
