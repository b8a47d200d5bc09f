// Datagrams from any sender into a lobby station of each role: whatever they say, the lists
// stay within their caps, the slots within 0-3 and the kept texts within their limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../tests/lobby_fakes.h"

namespace talvok {
namespace {

constexpr const char* SERVER = "10.1.2.3";
constexpr int SERVER_PORT = 27900;
constexpr const char* OPPONENT = "10.0.0.8";
constexpr int OPPONENT_PORT = 5001;

// Gathers the bounds into one flag and aborts if any fails, which the fuzzer reports as a crash.
// An opponent_pick of -1 is allowed; the other numbers checked on the state start at 0.
void check(const LobbyState& state) {
  bool ok = state.rooms.size() <= MAX_ROOM_LISTINGS && state.join_candidates.size() <= MAX_PEER_ADDRESSES &&
            state.punch_targets.size() <= MAX_PEER_ADDRESSES && state.chat_log.size() <= CHAT_LOG_LINES &&
            state.my_slot >= 0 && state.my_slot <= 3 && state.room_format >= 0 && state.room_format <= 4 &&
            state.room_rounds >= 0 && state.room_rounds <= 5 && state.room_mode >= 0 && state.room_mode <= 2 &&
            state.opponent_pick >= -1 && state.opponent_pick <= 3 && state.board_rows.size() <= 10;
  const RoomMember& opponent = state.opponent;
  ok = ok && opponent.comment.size() <= 56 && opponent.rank.size() <= 16 && opponent.tag.size() <= 4 &&
       opponent.conn.size() <= 4 && opponent.uuid.size() <= 32;
  // Requiring 1 <= players <= capacity also rules out a listing with no capacity.
  for (const auto& [id, listing] : state.rooms) {
    ok = ok && listing.format >= 0 && listing.format <= 4 && listing.mode >= 0 && listing.mode <= 2 &&
         listing.players >= 1 && listing.players <= listing.capacity;
  }
  if (!ok) std::abort();
}

// One station in the role the first byte picks.
void set_up(LobbyClient& client, FakeSocket& socket, std::uint8_t role) {
  // The low two bits of the role byte choose the case, bit 2 the room mode and bit 3 the flag used
  // by cases 0 and 1. For example 0x09 calls create_room(true, 1) with mode 0.
  client.profile.name = "Rin";
  client.profile.player_uuid = std::string(32, 'a');
  client.profile.player_secret = std::string(64, 'b');
  client.profile.profile_path = "/nonexistent/talvok_profile.ini";
  client.profile.room_mode = (role & 4) ? 2 : 0;
  switch (role & 3) {
    case 0:
      client.lobby_start(false);
      client.state.ranked_queued = (role & 8) != 0;
      client.state.screen = 2;
      break;
    case 1:
      client.create_room((role & 8) != 0, 1);
      break;
    case 2:
      client.join_room(nullptr, "GATE-007", true);
      break;
    default: {
      client.join_room(nullptr, "GATE-007", true);
      // Joins as in case 2 and then answers for the opponent, with the code just joined and the
      // same mode as the profile.
      LobbyMessage accept{"ACCEPT", {{"code", "GATE-007"}, {"mode", (role & 4) ? "2" : "0"}, {"uuid", "u"}}};
      client.lobby_dispatch(accept, OPPONENT, OPPONENT_PORT);
      break;
    }
  }
  socket.sent.clear();
}

}  // namespace
}  // namespace talvok

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talvok;
  // The first byte is the role, so empty input has nothing to run.
  if (size < 1) return 0;
  FakeMachine machine;
  machine.environment["TALVOK_LOBBY_SERVER"] = "lobby.example:27900";
  machine.environment["TALVOK_CONNECTION"] = "lan";
  FakeSocket socket;
  FakeLan lan;
  lan.open();
  LobbyClient client(machine.system(), socket, &lan);
  set_up(client, socket, data[0]);
  std::size_t at = 1;
  // Each datagram: a sender byte (low three bits: who; the rest: 16 ms steps to tick before it),
  // a length byte, then the bytes.
  while (at + 2 <= size) {
    const std::uint8_t sender = data[at];
    // The loop condition keeps size - at - 2 from wrapping below zero. A length byte of 200 with
    // 10 bytes left takes those 10.
    const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
    const std::string bytes(reinterpret_cast<const char*>(data + at + 2), length);
    at += 2 + length;
    // Up to 31 steps, or 496 ms. Sender 0x1E moves the clock by 3 steps (48 ms) and then, with low
    // bits 6, goes to the LAN.
    machine.now_ns += static_cast<kelprun::u64>(sender >> 3) * 16'000'000ull;
    client.lobby_tick();
    const int who = sender & 7;
    if (who == 6) {
      lan.waiting.emplace_back(bytes, "192.168.1." + std::to_string(at % 250));
    } else {
      // Indexed by who, so both tables must keep the same order. Entry 6 is a placeholder, since
      // that value takes the LAN branch.
      static const char* hosts[] = {SERVER, OPPONENT, "10.0.0.21", "10.0.0.22", "10.0.0.23", "6.6.6.6", "", "7.7.7.7"};
      const int ports[] = {SERVER_PORT, OPPONENT_PORT, 6001, 6002, 6003, static_cast<int>(at % 65536), 0, 9};
      socket.queue.push_back({bytes, hosts[who], ports[who]});
    }
    client.lobby_lan_pump();
    // Checked after every datagram, so a failure points at the one that caused it.
    check(client.state);
    // Keeps memory bounded on long inputs; the sent datagrams are not examined here.
    if (socket.sent.size() > 4096) socket.sent.clear();
  }
  return 0;
}
