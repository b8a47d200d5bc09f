/*
 * Replaces the lobby's socket, its LAN socket and the machine with plain values and records. A
 * test sets the public fields, lets the client run and reads back what was asked of each fake.
 * FakeMachine::system hands out functions that point back into the machine, so the machine has to
 * outlive each client using them and must not be moved meanwhile.
 */
#pragma once
#include <algorithm>
#include <array>
#include <deque>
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
    // Each attempt overwrites the state, so a refused port also leaves a formerly open socket
    // closed. The attempt itself is recorded either way.
    opened = !taken_ports.contains(opening.port);
    return opened;
  }
  bool is_open() const override { return opened; }
  void ignore_resets() override { resets_ignored = true; }
  bool send_to(const std::string& host, int port, std::string_view datagram) override {
    // Copies the bytes, because the view may not outlive the call. Sending succeeds even while the
    // socket is closed.
    sent.push_back({host, port, std::string(datagram)});
    return true;
  }

  // Lobby datagrams waiting as if the transport's thread had queued them.
  struct Queued {
    std::string bytes;
    std::string host;
    int port;
  };
  std::deque<Queued> queue;
  int port = 27800;
  std::vector<Sent> peers_set;
  std::vector<std::string> starts;  // "host 2", "joiner 2", "royale 3 8"
  RoomHandshake handshake;
  bool handshake_ok = true;
  std::vector<bool> polled_ready;
  long long peer_silence_ms = 0;
  int leaves = 0;

  // Gives -1 when the socket is closed or nothing waits. A datagram longer than the buffer is cut
  // to its capacity and the rest is lost, since the entry has already left the queue.
  int pop_lobby_datagram(char* buffer, std::size_t capacity, std::string& host, int& from_port) override {
    if (!opened || queue.empty()) return -1;
    const Queued next = queue.front();
    queue.pop_front();
    const std::size_t length = std::min(capacity, next.bytes.size());
    std::copy_n(next.bytes.data(), length, buffer);
    host = next.host;
    from_port = next.port;
    return static_cast<int>(length);
  }
  int local_port() const override { return port; }
  bool set_peer(const std::string& host, int peer_port) override {
    peers_set.push_back({host, peer_port, {}});
    return true;
  }
  // Notes the side and the delay as one text; the last argument is left out of the record.
  void start_from_lobby(bool is_host, long long input_delay, int) override {
    starts.push_back((is_host ? "host " : "joiner ") + std::to_string(input_delay));
  }
  void start_royale(int slot, long long input_delay, int) override {
    starts.push_back("royale " + std::to_string(slot) + " " + std::to_string(input_delay));
  }
  // Records the ready flag of each poll and answers with whatever handshake the test prepared.
  bool lobby_poll(bool ready, RoomHandshake& out) override {
    polled_ready.push_back(ready);
    out = handshake;
    return handshake_ok;
  }
  long long ms_since_peer_heard() override { return peer_silence_ms; }
  std::array<long long, 3> link_silence_ms{};
  int pumps = 0;
  long long ms_since_link_heard(int link) override {
    // A link outside 0 to 2 reads as heard just now. The other link methods index with at and
    // throw instead.
    return link >= 0 && link < 3 ? link_silence_ms[static_cast<std::size_t>(link)] : 0;
  }
  void pump() override { ++pumps; }
  std::array<std::string, 3> links;  // "host:port", empty when dropped
  std::array<int, 3> link_pings{-1, -1, -1};
  long long delay = 2;
  bool set_link_peer(int link, const std::string& host, int peer_port) override {
    links.at(static_cast<std::size_t>(link)) = host + ":" + std::to_string(peer_port);
    return true;
  }
  void drop_link_peer(int link) override { links.at(static_cast<std::size_t>(link)).clear(); }
  int peer_ping_ms(int link) override { return link_pings.at(static_cast<std::size_t>(link)); }
  long long input_delay() const override { return delay; }
  void leave() override {
    ++leaves;
    // Closing leaves the queue and all records in place, but nothing can be popped until the
    // socket is opened again.
    opened = false;
  }
  // What was sent of one kind, in order.
  std::vector<Sent> sent_of(const std::string& kind) const {
    std::vector<Sent> found;
    for (const Sent& s : sent) {
      // A fresh message for each datagram keeps fields of one from reaching the next. Bytes that
      // do not parse are skipped.
      LobbyMessage message;
      if (parse_lobby_message(s.bytes.data(), s.bytes.size(), message) && message.kind == kind) found.push_back(s);
    }
    return found;
  }
};

// The LAN socket as a record: announcements sent, datagrams waiting to be read.
struct FakeLan : LanSocket {
  bool opened = false;
  std::vector<std::string> announced;
  std::deque<std::pair<std::string, std::string>> waiting;  // bytes, sender
  void open() override { opened = true; }
  void close() override { opened = false; }
  bool is_open() const override { return opened; }
  void send_announce(std::string_view datagram) override { announced.emplace_back(datagram); }
  // Unlike the shared socket, this one delivers what waits even when it is not open.
  int receive(char* buffer, std::size_t capacity, std::string& host) override {
    if (waiting.empty()) return -1;
    const auto next = waiting.front();
    waiting.pop_front();
    const std::size_t length = std::min(capacity, next.first.size());
    std::copy_n(next.first.data(), length, buffer);
    host = next.second;
    return static_cast<int>(length);
  }
};

// A machine made of values: environment, clock, randomness, lookups and the log.
struct FakeMachine {
  std::map<std::string, std::string> environment;
  std::vector<std::string> logs;
  // Time moves only when a test changes this. It starts at 5000 ms, so a stored time of 0 already
  // lies in the past.
  kelprun::u64 now_ns = 5'000'000'000ull;
  int random_calls = 0;
  int lookups = 0;
  // Names other than these two fail to resolve unless a test adds them.
  std::map<std::string, std::string> addresses = {{"127.0.0.1", "127.0.0.1"}, {"lobby.example", "10.1.2.3"}};
  std::filesystem::path folder = ".";
  ConnectionRoots roots{"/nonexistent/route", "/nonexistent/net"};

  LobbySystem system() {
    LobbySystem s;
    s.steady_ns = [this] { return now_ns; };
    s.random_hex = [this](std::size_t bytes) {
      ++random_calls;
      // Two characters per byte, all the same digit. The counter rises first, so the first call
      // for 4 bytes gives "11111111" and the tenth "00000000".
      return std::string(bytes * 2, static_cast<char>('0' + random_calls % 10));
    };
    // Looks in the map at each call, so a test can change a switch after the client exists. The
    // real machine's system keeps the values it read at the start.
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
    // The folder and the roots are copied, so they have to be set before system is called.
    s.program_folder = folder;
    s.connection_roots = roots;
    return s;
  }
  // Compares whole lines exactly and finds a match anywhere in the log, whatever came before or
  // after.
  bool logged(const std::string& line) const {
    for (const auto& l : logs) {
      if (l == line) return true;
    }
    return false;
  }
};

}  // namespace talvok
