// A new room hosted by this copy: its id, its code for friends, its name, and the start of
// netplay's host side.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <random>

#include "talvok/lobby/lobby_client.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

namespace {

// make_room_code picks an entry with a mask of 7, so the table has to keep exactly eight words; a
// shorter one would be read past its end and words after the eighth would never be picked.
constexpr std::array<const char*, 8> CODE_WORDS = {"RUZI", "VOLK", "ZEPH", "GATE", "MOON", "FANG", "RAIN", "BLUE"};

}  // namespace

// One value of the system's random source.
kelprun::u32 LobbyClient::random_word() const {
  return static_cast<kelprun::u32>(std::stoul(system_.random_hex(4), nullptr, 16));
}

// Two random words and the clock are mixed into a 64-bit seed, and the engine's first output
// becomes 16 hex digits with leading zeros kept. The buffer holds those 16 plus the terminator.
std::string LobbyClient::make_room_id() const {
  const kelprun::u64 high = random_word();
  const kelprun::u64 seed = now() ^ ((high << 32) | random_word());
  std::mt19937_64 engine(seed);
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, static_cast<std::uint64_t>(engine()));
  return text;
}

// Gives a four-letter word, a dash and three digits, eight characters in all. A first draw of 1007
// leaves 7 after the modulo and a second draw whose low bits are 3 picks GATE, so the code reads
// GATE-007.
std::string LobbyClient::make_room_code() const {
  std::mt19937 engine(random_word());
  const unsigned number = engine() % 1000;
  const char* word = CODE_WORDS[engine() & 7];
  char text[16];
  std::snprintf(text, sizeof text, "%s-%03u", word, number);
  return text;
}

std::string LobbyClient::room_display_name() const {
  return profile.room_name.empty() ? profile.name + "'s Room" : profile.room_name;
}

void LobbyClient::start_room_session(bool is_host) {
  socket_.start_from_lobby(is_host, profile.input_delay, state.pad_index);
  state.netplay_started_by_lobby = true;
  state.my_ready = false;
}

// The old room is left first, because lobby_leave still needs the old role and room id to send
// UNHOST and it wipes fields that are filled in below. No LEAVE goes to a former opponent from
// here. If the socket cannot be opened, the new room's fields stay untouched and the message
// screen is shown.
bool LobbyClient::create_room(bool is_private, int format) {
  lobby_leave(false);
  if (!lobby_start(true)) {
    show_lobby_message("Could not create the room", "No UDP port could be opened.", 0);
    return false;
  }
  state.room_role = 1;
  state.room_id = make_room_id();
  // Cut from a second, freshly drawn id, so it is not a prefix of the room id.
  state.live_id = make_room_id().substr(0, 8);
  state.room_code = is_private ? make_room_code() : std::string();
  if (is_private) {
    // The environment can replace the drawn code, for private rooms only and cut to the eight
    // characters a drawn code has.
    if (const auto chosen = environment("TALVOK_DEV_LOBBY_CODE"); chosen && !chosen->empty()) {
      state.room_code = clean_text(*chosen, 8);
    }
  }
  state.room_private = is_private;
  state.room_format = format;
  state.room_rounds = profile.rounds;
  // Zero stamps lie far behind a running clock, so due() lets the first ANNOUNCE and HOST go out
  // without waiting a full period.
  state.last_host_sent = 0;
  state.last_announce_sent = 0;
  clear_opponent();
  state.room_mode = profile.room_mode;
  if (state.room_mode == 2) {
    // The host of this mode sits in slot 0; guests are given slots 1 to 3.
    state.my_slot = 0;
    socket_.start_royale(0, profile.input_delay, state.pad_index);
  } else {
    socket_.start_from_lobby(true, profile.input_delay, state.pad_index);
  }
  state.my_ready = false;
  state.netplay_started_by_lobby = true;
  state.screen = 6;
  state.quick_chat_open = false;
  std::string line = "[lobby] room created: \"" + room_display_name() + "\", " +
                     std::string(MODE_NAMES[static_cast<std::size_t>(std::clamp(state.room_mode, 0, 2))]) + ", " +
                     std::string(FORMAT_NAMES[static_cast<std::size_t>(std::clamp(format, 0, 4))]) + ", " +
                     (is_private ? "private " + state.room_code : std::string("public")) + ", UDP port " +
                     std::to_string(socket_.local_port());
  line += state.server_known ? ", server " + state.server_host + ":" + std::to_string(state.server_port)
                             : std::string(", LAN only");
  log(line);
  return true;
}

// The same room again for friends: a broken-off match or a departed opponent keeps its code.
void LobbyClient::recreate_room(bool is_private, int format, std::string old_code) {
  // create_room overwrites state.room_code, so the old code has to arrive as a copy. Only the code
  // survives: the room id and live id are drawn anew. An empty old code, as in a public room,
  // changes nothing.
  if (create_room(is_private, format) && !old_code.empty()) state.room_code = std::move(old_code);
}

}  // namespace talvok
