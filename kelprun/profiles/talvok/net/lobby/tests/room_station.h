#pragma once
#include <functional>
#include <string>
#include <vector>

#include "lobby_fakes.h"

namespace talvok {

inline constexpr const char* SERVER_IP = "10.1.2.3";
inline constexpr int SERVER_PORT = 27900;

// One lobby client on a fake socket and LAN, with a step clock, a known profile and a
// server at lobby.example unless told otherwise.
struct RoomStation {
  FakeMachine machine;
  FakeSocket socket;
  FakeLan lan;
  LobbyClient client;

  // `adjust` fills the machine's hooks that a test records.
  explicit RoomStation(bool with_server = true, const std::function<void(LobbySystem&)>& adjust = {})
      : client(make(machine, with_server, adjust), socket, &lan) {
    client.profile.name = "Rin";
    client.profile.player_uuid = std::string(32, 'a');
    client.profile.player_secret = std::string(64, 'b');
    client.profile.profile_path = "/nonexistent/talvok_profile.ini";
    lan.open();
  }
  static LobbySystem make(FakeMachine& machine, bool with_server, const std::function<void(LobbySystem&)>& adjust = {}) {
    machine.environment["TALVOK_LOBBY_SERVER"] = with_server ? "lobby.example:27900" : "lan";
    machine.environment["TALVOK_CONNECTION"] = "lan";
    // A profile that is loaded is read from and saved to nowhere.
    machine.environment["TALVOK_PROFILE_FILE"] = "/nonexistent/talvok_profile.ini";
    LobbySystem system = machine.system();
    system.local_ipv4 = [] { return std::vector<std::string>{"192.168.1.5"}; };
    if (adjust) adjust(system);
    return system;
  }
  LobbyState& state() { return client.state; }
  void advance_ms(kelprun::u64 ms) { machine.now_ns += ms * 1'000'000ull; }
  void from(const std::string& host, int port, const std::string& kind, const LobbyFields& fields) {
    LobbyMessage message;
    const std::string bytes = build_lobby_message(kind, fields);
    ASSERT_TRUE(parse_lobby_message(bytes.data(), bytes.size(), message));
    client.lobby_dispatch(message, host, port);
  }
  void from_server(const std::string& kind, const LobbyFields& fields) { from(SERVER_IP, SERVER_PORT, kind, fields); }
  // The messages of one kind sent so far, parsed.
  std::vector<LobbyMessage> sent(const std::string& kind) const {
    std::vector<LobbyMessage> found;
    for (const auto& s : socket.sent_of(kind)) {
      LobbyMessage message;
      parse_lobby_message(s.bytes.data(), s.bytes.size(), message);
      found.push_back(message);
    }
    return found;
  }
  std::size_t count_logged(const std::string& prefix) const {
    std::size_t n = 0;
    for (const auto& line : machine.logs) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  // A hosted one-to-one room with the given privacy, code forced for repeatable bytes.
  void host_room(bool is_private) {
    machine.environment["TALVOK_DEV_LOBBY_CODE"] = "MOON-042";
    ASSERT_TRUE(client.create_room(is_private, 1));
  }
};

// The wire text of a message, for byte comparisons written as lines.
inline std::string wire(const std::string& kind, const std::vector<std::string>& lines) {
  std::string text = "TNL1 " + kind + "\n";
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// The station's uuid and the card lines its CARD carries.
inline const std::string UUID_A(32, 'a');
inline const std::vector<std::string> MY_CARD = {"name=Rin",      "icon=la0", "title=Substitute Ash Warden",
                                                 "comment=",      "rank=UNRANKED", "tag=",
                                                 "conn=LAN",      "uuid=" + UUID_A};

// `lines` with `more` after them.
inline std::vector<std::string> with(std::vector<std::string> lines, const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

}  // namespace talvok
