/*
 * Runs the lobby service inside the test process, with no sockets, a clock the test moves and
 * random numbers that repeat from run to run. Each helper builds on the one below it:
 * register_player, send_as and host fill in fields, send adds the clock and builds the datagram,
 * send_bytes parses the answers and send_raw calls the service. Answers come back at once as a
 * vector, in the order the service produced them. The store and the clock are public so that tests
 * can change them between requests.
 */
#pragma once
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "talvok/lobby_server/lobby_service.h"
#include "talvok/lobby_server/lobby_store.h"
#include "talvok/lobby_wire/hex_text.h"
#include "talvok/lobby_wire/identity_token.h"
#include "talvok/lobby_wire/lobby_message.h"

namespace talvok {

// A scripted player: its identity and the address the server sees it at.
struct TestPlayer {
  std::string uuid;
  std::string secret;
  std::string token;
  UdpEndpoint at;
  std::string name;
};

inline TestPlayer test_player(int number, const std::string& name) {
  std::string seed(16, static_cast<char>(number));
  TestPlayer player;
  player.uuid = hex_encode(seed);
  player.secret = hex_encode(seed + seed);
  player.token = make_identity_token(player.uuid, player.secret);
  player.at = UdpEndpoint{0x0A000000u + static_cast<kelprun::u32>(number), static_cast<kelprun::u16>(40000 + number)};
  player.name = name;
  return player;
}

// The "|"-separated columns of a row, empty ones kept.
inline std::vector<std::string> split_row(const std::string& row) {
  // Starts with one column, so "a||b" gives three columns and an empty row gives one empty column.
  std::vector<std::string> columns(1);
  for (char c : row) {
    if (c == '|') {
      columns.emplace_back();
    } else {
      columns.back().push_back(c);
    }
  }
  return columns;
}

struct Sent {
  UdpEndpoint to;
  LobbyMessage message;
  // The size on the wire, kept because the parsed message no longer shows whether the datagram was
  // within its limit.
  std::size_t bytes = 0;
};

// The service with a step clock and seeded randomness; every request carries "t" = the clock.
class ServiceHarness {
 public:
  // The service works on the harness's own store, so the store has to be declared before service_
  // and thus exist first.
  explicit ServiceHarness(ServiceOptions options = {}) : service_(store, with_random(std::move(options))) {}

  std::vector<OutDatagram> send_raw(const UdpEndpoint& from, const std::string& bytes) {
    std::vector<OutDatagram> out;
    service_.handle(from, bytes, now_ms, out);
    return out;
  }

  // The server's pass without a datagram: what goes to the watchers.
  std::vector<OutDatagram> pass() {
    std::vector<OutDatagram> out;
    service_.pass(now_ms, out);
    return out;
  }

  std::vector<Sent> send_bytes(const UdpEndpoint& from, const std::string& bytes) {
    const std::vector<OutDatagram> out = send_raw(from, bytes);
    std::vector<Sent> sent;
    for (const OutDatagram& datagram : out) {
      Sent one{datagram.to, {}, datagram.bytes.size()};
      parse_lobby_message(datagram.bytes.data(), datagram.bytes.size(), one.message);
      sent.push_back(std::move(one));
    }
    return sent;
  }

  std::vector<Sent> send(const UdpEndpoint& from, const std::string& kind, LobbyFields fields) {
    // The low 32 bits of the clock. Tests compare the echo with the whole now_ms, which holds
    // while the clock stays below 2^32.
    fields.emplace_back("t", std::to_string(now_ms & 0xFFFFFFFFu));
    return send_bytes(from, build_lobby_message(kind, fields));
  }

  std::vector<Sent> send_as(const TestPlayer& player, const std::string& kind, LobbyFields fields = {}) {
    // Identity goes in front of the caller's fields. send leaves it out, for requests that need
    // none or that come from strangers.
    LobbyFields signed_fields = {{"uuid", player.uuid}, {"token", player.token}};
    for (auto& field : fields) signed_fields.push_back(std::move(field));
    return send(player.at, kind, std::move(signed_fields));
  }

  std::vector<Sent> register_player(const TestPlayer& player) {
    return send(player.at, "REGISTER", {{"uuid", player.uuid}, {"token", player.token}, {"name", player.name}});
  }

  // Everything but id, code, privacy and room name is fixed, which is where the icon, title and
  // LAN address that tests expect come from.
  std::vector<Sent> host(const TestPlayer& player, const std::string& id, const std::string& code, bool is_private,
                         const std::string& room = "Room") {
    return send_as(player, "HOST",
                   {{"name", player.name}, {"icon", "la0"}, {"title", "Lab Monster"}, {"id", id}, {"room", room},
                    {"format", "1"}, {"status", "Waiting"}, {"private", is_private ? "1" : "0"}, {"code", code},
                    {"lan", "192.168.1.5:27800"}, {"mode", "0"}, {"players", "1"}});
  }

  const ServiceCounters& counters() const { return service_.counters(); }

  LobbyStore store;
  // Time stands still between requests until a test adds to this.
  kelprun::u64 now_ms = 1'000'000;

 private:
  static ServiceOptions with_random(ServiceOptions options) {
    // The generator is shared through a pointer, so copies of the function draw from one sequence
    // instead of each starting it again. The fixed seed makes ids and tags the same in each run.
    auto generator = std::make_shared<std::mt19937_64>(98);
    options.random = [generator] { return (*generator)(); };
    return options;
  }
  LobbyService service_;
};

}  // namespace talvok
