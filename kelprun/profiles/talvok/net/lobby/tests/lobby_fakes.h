#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "talvok/lobby/lobby_client.h"

namespace talvok {

// The shared socket as a record of what the lobby asked of it.
struct FakeSocket : LobbySocket {
  struct Sent {
    std::string host;
    int port;
    std::string bytes;
  };
  std::set<int> taken_ports;
  std::vector<SocketOpening> openings;
  std::vector<Sent> sent;
  bool opened = false;
  bool resets_ignored = false;
  bool open(const SocketOpening& opening) override {
    openings.push_back(opening);
    opened = !taken_ports.contains(opening.port);
    return opened;
  }
  bool is_open() const override { return opened; }
  void ignore_resets() override { resets_ignored = true; }
  bool send_to(const std::string& host, int port, std::string_view datagram) override {
    sent.push_back({host, port, std::string(datagram)});
    return true;
  }
};

// A machine made of values: environment, clock, randomness, lookups and the log.
struct FakeMachine {
  std::map<std::string, std::string> environment;
  std::vector<std::string> logs;
  kelprun::u64 now_ns = 5'000'000'000ull;
  int random_calls = 0;
  int lookups = 0;
  std::map<std::string, std::string> addresses = {{"127.0.0.1", "127.0.0.1"}, {"lobby.example", "10.1.2.3"}};
  std::filesystem::path folder = ".";
  ConnectionRoots roots{"/nonexistent/route", "/nonexistent/net"};

  LobbySystem system() {
    LobbySystem s;
    s.steady_ns = [this] { return now_ns; };
    s.random_hex = [this](std::size_t bytes) {
      ++random_calls;
      return std::string(bytes * 2, static_cast<char>('0' + random_calls % 10));
    };
    s.environment = [this](const char* name) -> std::optional<std::string> {
      const auto found = environment.find(name);
      if (found == environment.end()) return std::nullopt;
      return found->second;
    };
    s.log = [this](const std::string& line) { logs.push_back(line); };
    s.resolve_ipv4 = [this](const std::string& host) -> std::optional<std::string> {
      ++lookups;
      const auto found = addresses.find(host);
      if (found == addresses.end()) return std::nullopt;
      return found->second;
    };
    s.program_folder = folder;
    s.connection_roots = roots;
    return s;
  }
  bool logged(const std::string& line) const {
    for (const auto& l : logs) {
      if (l == line) return true;
    }
    return false;
  }
};

}  // namespace talvok
