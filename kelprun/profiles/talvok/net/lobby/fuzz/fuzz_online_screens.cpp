// Frames of the online screens from any input, typed and pasted bytes among them, with peers'
// and the server's datagrams in between: the cursors stay within the shown rows, every edited
// text stays whole UTF-8 within its limit, and the profile reads back as it is saved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "../tests/lobby_fakes.h"
#include "talvok/lobby/online_screens.h"
#include "talvok/lobby/text_entry.h"
#include "talvok/lobby_wire/lobby_text.h"
#include "support/fuzz_reader.h"

namespace talvok {
namespace {

using InputKey = bool LobbyInput::*;
// The place in this table is the bit number in the word read by input_of, so reordering it changes
// what existing inputs mean. The table must not outgrow the 32 bits of that word.
constexpr InputKey KEYS[] = {&LobbyInput::up,          &LobbyInput::down,      &LobbyInput::left,
                             &LobbyInput::right,       &LobbyInput::confirm,   &LobbyInput::back,
                             &LobbyInput::key_l,       &LobbyInput::key_p,     &LobbyInput::key_o,
                             &LobbyInput::key_bracket, &LobbyInput::start,     &LobbyInput::pad_up,
                             &LobbyInput::pad_down,    &LobbyInput::pad_left,  &LobbyInput::pad_right,
                             &LobbyInput::pad_a,       &LobbyInput::pad_b,     &LobbyInput::pad_x,
                             &LobbyInput::pad_y,       &LobbyInput::pad_start, &LobbyInput::arrow_up,
                             &LobbyInput::arrow_down,  &LobbyInput::arrow_left, &LobbyInput::arrow_right,
                             &LobbyInput::backspace,   &LobbyInput::enter,     &LobbyInput::escape};

// The limit is in bytes. Steps from character to character: a two-byte one moves from 0 to 2. A
// length of 0 marks a broken or cut-off character and has to return here, as the loop would
// otherwise never advance.
bool whole_utf8(const std::string& text, std::size_t limit) {
  if (text.size() > limit) return false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_char_length(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// The input picks one of these for the first line of a datagram, so its few random bytes land
// behind a known kind instead of having to spell one.
constexpr const char* MESSAGE_KINDS[] = {"JOIN",  "ACCEPT", "CARD",          "CHAT",   "PICK",  "LEAVE",
                                         "ROOMS", "BOARD",  "RANKED_RESULT", "ROSTER", "ERROR", "MATCHED"};

// Takes a count byte and then that many bytes, 0 to 23: a count byte of 50 gives 2.
std::string bytes_of(FuzzReader& in) {
  std::string bytes;
  for (std::uint32_t n = in.byte() % 24; n > 0; --n) bytes.push_back(static_cast<char>(in.byte()));
  return bytes;
}

LobbyInput input_of(FuzzReader& in) {
  LobbyInput input;
  const std::uint32_t bits = in.word();
  for (std::size_t i = 0; i < std::size(KEYS); ++i) input.*KEYS[i] = ((bits >> i) & 1) != 0;
  const std::uint32_t extra = in.byte();
  // The digit and the two flags share one byte. With 0x31 the digit is 4 (49 % 9), and typed and
  // pasted bytes both follow, in that order.
  input.digit = static_cast<int>(extra % 9);
  if (extra & 0x10) input.typed = bytes_of(in);
  if (extra & 0x20) input.pasted = bytes_of(in);
  return input;
}

// What the selected row may be depends on the view's type; types not listed have no row rule.
// Types 0 and 2 need at least one row label, since no cursor fits an empty list.
void check_cursor(const LobbyState& state, const LobbyScreenView& view) {
  const int cursor = view.selected_row;
  bool ok = view.chat_cursor >= 0 && view.chat_cursor < 8;
  switch (view.type) {
    case 0:
    case 2: ok = ok && cursor >= 0 && cursor < static_cast<int>(view.row_labels.size()); break;
    case 1:
      // Two rows exist beyond the listed rooms: with three rooms the cursor may be 0 to 4. While a
      // text is being entered the row is not checked.
      ok = ok && (state.text_entry_open || (cursor >= 0 && cursor <= static_cast<int>(view.rooms.size()) + 1));
      break;
    case 5: ok = ok && (cursor == 0 || cursor == 1); break;
    // One row more than there are live matches, so 0 is valid with an empty list.
    case 6: ok = ok && cursor >= 0 && cursor <= static_cast<int>(view.live_matches.size()); break;
    default: break;
  }
  if (view.text_entry.active) {
    ok = ok && view.text_entry.cursor_row >= 0 && view.text_entry.cursor_row < KEYBOARD_ROWS &&
         view.text_entry.cursor_column >= 0 && view.text_entry.cursor_column < KEYBOARD_COLUMNS;
  }
  if (!ok) std::abort();
}

void check_texts(const LobbyClient& client) {
  const PlayerProfile& p = client.profile;
  // An empty name is accepted while a text entry is open, since the player may just have deleted
  // it; once closed, the name must be filled.
  const bool nameless = p.name.empty() && !client.state.text_entry_open;
  if (!whole_utf8(p.name, 20) || nameless || !whole_utf8(p.custom_title, 24) || !whole_utf8(p.comment, 56) ||
      !whole_utf8(p.room_name, 24) || !whole_utf8(client.state.code_entry, 8)) {
    std::abort();
  }
  PlayerProfile read;
  std::istringstream lines(profile_file_text(p));
  for (std::string line; std::getline(lines, line);) apply_profile_line(read, line);
  // An empty name is left out of the comparison, because it need not come back empty from the
  // saved text. The other fields must match exactly.
  if ((read.name != p.name && !p.name.empty()) || read.custom_title != p.custom_title || read.comment != p.comment ||
      read.room_name != p.room_name || read.icon != p.icon || read.title != p.title || read.format != p.format ||
      read.rounds != p.rounds || read.room_mode != p.room_mode || read.is_private != p.is_private ||
      read.input_delay != p.input_delay) {
    std::abort();
  }
}

}  // namespace
}  // namespace talvok

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace talvok;
  FuzzReader in{data, size};
  FakeMachine machine;
  machine.environment["TALVOK_LOBBY_SERVER"] = "lobby.example:27900";
  machine.environment["TALVOK_CONNECTION"] = "lan";
  machine.environment["TALVOK_DEV_LOBBY_CODE"] = "MOON-042";
  FakeSocket socket;
  FakeLan lan;
  lan.open();
  LobbySystem system = machine.system();
  // Zero to two matches. The live_matches hook below holds this vector by reference, so it must
  // stay declared before the client, which is destroyed first.
  std::vector<LiveMatch> live(in.byte() % 3);
  for (std::size_t i = 0; i < live.size(); ++i) live[i].id = "m" + std::to_string(i);
  system.request_live_list = [] { return true; };
  system.live_matches = [&live](bool& fresh) {
    fresh = true;
    return live;
  };
  system.spectate_join = [](const LiveMatch&) { return true; };
  system.faces = [] { return std::vector<std::pair<std::string, std::string>>{{"la0", "Lan"}, {"shn", "Shen"}}; };
  LobbyClient client(system, socket, &lan);
  client.profile.player_uuid = std::string(32, 'a');
  client.profile.player_secret = std::string(64, 'b');
  client.profile.profile_path = "/nonexistent/talvok_profile.ini";
  client.profile.loaded = true;
  LobbyScreenView view;
  // One frame without keys fills the view before the fuzzed frames start.
  online_screens_frame(client, 4, LobbyInput{}, view);
  while (in.at < in.size) {
    // One byte steers the round: the low two bits decide whether a datagram comes, the upper six
    // give 0 to 63 steps of 16 ms, and the remainder by 5 is passed to the frame. For 0x0B that is
    // a datagram, 32 ms and 1.
    const std::uint32_t kind = in.byte();
    machine.now_ns += static_cast<kelprun::u64>(kind >> 2) * 16'000'000ull;
    if ((kind & 3) == 3) {
      static const char* hosts[] = {"10.1.2.3", "10.0.0.8", "10.0.0.21", "7.7.7.7"};
      static const int ports[] = {27900, 5001, 6001, 9};
      // Sender and kind are drawn in separate statements, which fixes the order in which they use
      // up input bytes.
      const std::uint32_t who = in.byte() % 4;
      const std::string kind_line = std::string("TNL1 ") + MESSAGE_KINDS[in.byte() % std::size(MESSAGE_KINDS)] + "\n";
      // Queued ahead of the frame below, so the frame runs with the datagram already waiting.
      socket.queue.push_back({kind_line + bytes_of(in), hosts[who], ports[who]});
    }
    online_screens_frame(client, static_cast<int>(kind % 5), input_of(in), view);
    // Both checks follow each frame, so a bad cursor or text is caught in the frame that produced
    // it.
    check_cursor(client.state, view);
    check_texts(client);
    // Sent datagrams are not looked at, just dropped now and then so that a long input does not
    // pile them up.
    if (socket.sent.size() > 4096) socket.sent.clear();
  }
  return 0;
}
