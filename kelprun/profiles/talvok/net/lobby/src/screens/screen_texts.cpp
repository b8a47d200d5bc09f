// The texts and small rules every online screen shares.
#include <algorithm>
#include <array>

#include "screens/screen_parts.h"

namespace talvok {

namespace {

// Limits both how old the last server answer may be to count as connected and how long after the
// session start silence still reads as connecting.
constexpr kelprun::i64 SERVER_ANSWER_MS = 6000;
// Each format's place in the change order, by format.
constexpr std::array<int, 5> FORMAT_PLACES = {0, 1, 2, 4, 3};
// Equal to FORMAT_PLACES because swapping 3 and 4 undoes itself; a new order must keep the two
// tables inverse to each other.
constexpr std::array<int, 5> FORMAT_BY_PLACE = {0, 1, 2, 4, 3};

template <std::size_t N>
std::string_view entry(const std::array<std::string_view, N>& table, int index) {
  // An index outside the table falls back to entry 0, so format -1 shows the first name instead of
  // reading out of bounds.
  return table[index >= 0 && index < static_cast<int>(N) ? static_cast<std::size_t>(index) : 0];
}

}  // namespace

std::string_view format_name(int format) { return entry(FORMAT_NAMES, format); }
std::string_view format_short_name(int format) { return entry(FORMAT_SHORT_NAMES, format); }
std::string_view mode_name(int mode) { return entry(MODE_NAMES, mode); }

// Steps through places, not format numbers: format 2 with step 1 goes from place 2 to 3, which is
// format 4, and the next step gives format 3. The double modulo keeps negative steps in range:
// from place 0, step -1 gives (-1 + 5) % 5 = 4.
int next_match_format(int format, int step) {
  const int place = format >= 0 && format < 5 ? FORMAT_PLACES[static_cast<std::size_t>(format)] : 0;
  return FORMAT_BY_PLACE[static_cast<std::size_t>(((place + step) % 5 + 5) % 5)];
}

std::string rounds_text(int rounds) { return rounds == 0 ? "Game's own" : "First to " + std::to_string(rounds); }

std::string server_status_line(LobbyClient& client) {
  std::string host;
  kelprun::u32 port = 0;
  if (!client.lobby_server_address(host, port)) return "LAN mode: rooms on this network only";
  // The port is put back into the text, so an address given without one still matches once the
  // default port is filled in.
  const bool public_lobby = host + ":" + std::to_string(port) == DEFAULT_LOBBY_SERVER;
  const std::string name = public_lobby ? "Public lobby" : "Lobby server";
  const LobbyState& state = client.state;
  if (!state.lobby_running) return name + ": " + host;
  if (!state.server_known) return name + ": cannot be found (LAN rooms only)";
  if (state.server_heard && client.ms_since(state.server_last_heard) < SERVER_ANSWER_MS) {
    return state.server_ping >= 0 ? name + ": connected (" + std::to_string(state.server_ping) + " ms)"
                                  : name + ": connected";
  }
  // Reached with no recent answer: a server not heard yet gets the grace time, while one that was
  // heard and fell silent goes straight to the last line.
  if (!state.server_heard && client.ms_since(state.session_start) < SERVER_ANSWER_MS) return name + ": connecting...";
  return name + ": not answering (LAN rooms only)";
}

void move_cursor(int& cursor, int rows, const LobbyInput& input) {
  if (rows <= 0) return;
  // The list may have shrunk since the last frame, so the cursor is brought into range before it
  // wraps.
  cursor = std::clamp(cursor, 0, rows - 1);
  if (input.up) cursor = (cursor + rows - 1) % rows;
  if (input.down) cursor = (cursor + 1) % rows;
}

int setting_step(const LobbyInput& input) {
  if (input.right || input.confirm) return 1;
  return input.left ? -1 : 0;
}

// The row numbers are those of fighter_card_view. The text pointer aims into the given profile, so
// edits change it directly; a null text marks a row that cannot be typed into.
CardField card_field(PlayerProfile& profile, int row) {
  switch (row) {
    case 0: return {&profile.name, "Display name", 20};
    case 3: return {&profile.custom_title, "Custom title", 24};
    case 4: return {&profile.comment, "Comment", 56};
    default: return {};
  }
}

}  // namespace talvok
