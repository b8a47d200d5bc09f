// The controllers of the Online Versus menu, Create Room, Search Rooms and the Fighter Card.
#include <algorithm>

#include "screens/screen_parts.h"
#include "talvok/lobby/text_entry.h"

namespace talvok {

namespace {

constexpr std::string_view LAN_MODE_RANKED =
    "Ranked matches need the lobby server, and this copy is in LAN mode (lobby_server=lan in talvok_profile.ini, "
    "or TALVOK_LOBBY_SERVER).";
constexpr std::string_view LAN_MODE_LIVE =
    "Live matches are listed by the lobby server, and this copy is in LAN mode (lobby_server=lan in "
    "talvok_profile.ini, or TALVOK_LOBBY_SERVER).";

// Sets the screen and the cursor together because the menus share one cursor field: a row left
// over from a longer screen could lie outside the next one.
void go_to(LobbyState& state, int screen, int cursor) {
  state.screen = screen;
  state.cursor = cursor;
}

// Only begins the search. The waiting screen's controller, quick_match_input, picks a room or
// makes one once the search time has passed since quick_match_start.
void start_quick_match(LobbyClient& client) {
  LobbyState& state = client.state;
  if (!client.lobby_start(false)) {
    client.show_lobby_message("Quick Match", "No UDP socket could be opened.", MENU_SCREEN);
    return;
  }
  state.room_role = 0;
  state.quick_match_searching = true;
  state.quick_match_start = client.now();
  state.last_list_sent = 0;
  state.screen = WAITING_SCREEN;
  client.system().log("[lobby] quick match: looking for an open room");
}

// The order of the test matters: server_known is read only after lobby_start has succeeded. When
// the lobby did start but no server is known, lobby_leave ends it again before the message is
// shown.
void start_ranked_queue(LobbyClient& client) {
  LobbyState& state = client.state;
  if (!client.lobby_start(false) || !state.server_known) {
    client.lobby_leave(false);
    client.show_lobby_message("Ranked Match", std::string(LAN_MODE_RANKED), MENU_SCREEN);
    return;
  }
  state.room_role = 0;
  state.ranked_queued = true;
  state.queue_start = client.now();
  state.last_ranked_queue_sent = 0;
  state.queue_waiting = 0;
  state.screen = WAITING_SCREEN;
  client.system().log("[lobby] ranked: in the queue");
}

void open_live_matches(LobbyClient& client) {
  const LobbySystem& system = client.system();
  // The request hook may be unset, so it is tested before it is called. An unset hook and a
  // refused request both end in the same message.
  if (!system.request_live_list || !system.request_live_list()) {
    client.show_lobby_message("Live Matches", std::string(LAN_MODE_LIVE), MENU_SCREEN);
    return;
  }
  go_to(client.state, LIVE_LIST_SCREEN, 0);
  system.log("[lobby] live matches: asking the lobby server");
}

// A finished entry of a room code: blanks removed, the dash put in a 7-byte code.
std::string tidied_code(const std::string& typed) {
  std::string code;
  for (const char c : typed)
    if (c != ' ') code.push_back(c);
  // Seven bytes without a dash in fifth place are taken as a code typed without it: "ABC DEFG"
  // loses its blank and becomes "ABCD-EFG", the full 8 bytes that the entry allows. "ABCD-EF" also
  // has seven bytes but keeps its form.
  if (code.size() == 7 && code[4] != '-') code.insert(4, "-");
  return code;
}

// Moves the profile's icon through the list of faces, wrapping at both ends. With no hook or an
// empty list the icon stays as it is, which also keeps the modulo below from dividing by zero.
void step_favourite(LobbyClient& client, int step) {
  if (!client.system().faces) return;
  const auto faces = client.system().faces();
  if (faces.empty()) return;
  const auto here = std::find_if(faces.begin(), faces.end(), [&](const auto& f) { return f.first == client.profile.icon; });
  const int count = static_cast<int>(faces.size());
  // An icon that is not in the list counts as the first place, so a step right gives the second
  // face and a step left the last.
  const int place = here == faces.end() ? 0 : static_cast<int>(here - faces.begin());
  // The remainder of a negative number is negative in C++, hence the added count: with 5 faces,
  // place 0 and step -1 give -1, then 4, the last face.
  client.profile.icon = faces[static_cast<std::size_t>(((place + step) % count + count) % count)].first;
}

// One frame of the open free-text entry on a profile text; when it ends it closes, an emptied
// display name becomes "Player" again and the profile is saved.
void profile_text_entry(LobbyClient& client, std::string& text, std::size_t limit, const LobbyInput& input) {
  // False means that the entry is still going on, so nothing is closed or saved yet.
  if (!keyboard_input(client.state, text, limit, input, false)) return;
  client.state.text_entry_open = false;
  // Checked whichever text was edited, since this function is not told which one it was given.
  if (client.profile.name.empty()) client.profile.name = "Player";
  client.save_profile();
}

}  // namespace

// The case numbers are indexes into MENU_ROWS, so a row added or moved there must be moved here
// too, as must the rows that other controllers return to with go_to.
int online_menu_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  move_cursor(state.cursor, static_cast<int>(MENU_ROWS.size()), input);
  if (input.back) return kLobbyLeave;
  if (!confirm_or_start(input)) return kLobbyStay;
  switch (state.cursor) {
    case 0: start_quick_match(client); break;
    case 1: start_ranked_queue(client); break;
    case 2: open_live_matches(client); break;
    case 3: go_to(state, CREATE_SCREEN, 0); break;
    case 4:
      // Search Rooms works with the lobby running, so it is started on the way in;
      // search_rooms_input ends it again on the way back to the menu.
      client.lobby_start(false);
      state.last_list_sent = 0;
      go_to(state, SEARCH_SCREEN, 0);
      break;
    case 5: go_to(state, CARD_SCREEN, 0); break;
    case 6: client.lobby_leave(false); return kLobbyOpenDirect;
    default: return kLobbyLeave;
  }
  return kLobbyStay;
}

// Rows 0 to 5 are the settings, row 6 makes the room and row 7 goes back. An open text entry takes
// the whole frame, so its key presses cannot also move the cursor or change a setting.
void create_room_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  PlayerProfile& profile = client.profile;
  if (state.text_entry_open) {
    profile_text_entry(client, profile.room_name, 24, input);
    return;
  }
  move_cursor(state.cursor, 8, input);
  if (input.back || (confirm_or_start(input) && state.cursor == 7)) {
    go_to(state, MENU_SCREEN, 3);
    return;
  }
  // Confirm counts as a step of +1, so on a stepped row it moves to the next value just as right
  // does.
  const int step = setting_step(input);
  bool changed = step != 0;
  switch (state.cursor) {
    case 0:
      if (input.confirm) begin_text_entry(state, profile.room_name);
      changed = false;
      break;
    // Stays in 0 to 2 in both directions: from mode 0 a step left gives -1, then 2.
    case 1: profile.room_mode = ((profile.room_mode + step) % 3 + 3) % 3; break;
    case 2:
      // A setting with two states has no direction, so left, right and confirm all flip it.
      changed = input.left || input.right || input.confirm;
      if (changed) profile.is_private = !profile.is_private;
      break;
    case 3: profile.format = next_match_format(profile.format, step); break;
    case 4: profile.rounds = ((profile.rounds + step) % 6 + 6) % 6; break;
    case 5: profile.input_delay = ((profile.input_delay + step) % 6 + 6) % 6; break;
    default:
      // Confirm on row 6 has already made a step of +1 above; without this reset, making a room
      // would also count as a changed setting.
      changed = false;
      if (confirm_or_start(input)) client.create_room(profile.is_private, profile.format);
      break;
  }
  if (changed) client.save_profile();
}

// The rows follow the list: 0 to count - 1 are rooms, row count opens the code entry and row count
// + 1 goes back.
void search_rooms_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  if (state.text_entry_open) {
    if (!keyboard_input(state, state.code_entry, 8, input, true)) return;
    state.text_entry_open = false;
    state.code_entry = tidied_code(state.code_entry);
    // The entry can also end without one of these presses; then the code is tidied and kept but no
    // room is joined.
    const bool finished = input.enter || input.pad_start || input.pad_a;
    // Measured after tidying, so blanks do not count: five characters are ignored, six are tried.
    if (state.code_entry.size() > 5 && finished) client.join_room(nullptr, state.code_entry, true);
    return;
  }
  const std::vector<const RoomListing*> rooms = client.visible_rooms();
  const int count = static_cast<int>(rooms.size());
  // The list can shrink between two frames. With two rooms left, a cursor on row 6 is brought back
  // to row 3, the Back row, before it is moved or used as an index.
  state.cursor = std::clamp(state.cursor, 0, count + 1);
  move_cursor(state.cursor, count + 2, input);
  if (input.key_l) {
    state.last_list_sent = 0;
    // Clears the probe time of each known room as well, so the refresh covers the rooms themselves
    // and not just the list.
    for (auto& [id, listing] : state.rooms) listing.last_probe_sent = 0;
  }
  if (input.back || (confirm_or_start(input) && state.cursor == count + 1)) {
    client.lobby_leave(false);
    go_to(state, MENU_SCREEN, 4);
    return;
  }
  if (!confirm_or_start(input)) return;
  if (state.cursor == count) {
    begin_text_entry(state, state.code_entry);
    // Each code is typed from an empty field; the one entered before is dropped here.
    state.code_entry.clear();
    return;
  }
  // A copy, because the list holds pointers to listings kept elsewhere and joining may change
  // those while the chosen one is still in use.
  const RoomListing chosen = *rooms[static_cast<std::size_t>(state.cursor)];
  if (chosen.status == "Waiting") {
    client.join_room(&chosen, "", true);
  } else {
    client.show_timed_notice(std::string("That room is ") + (chosen.status == "Full" ? "full." : "in a match."));
  }
}

void fighter_card_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  PlayerProfile& profile = client.profile;
  if (state.text_entry_open) {
    // The cursor does not move while an entry is open, so it still names the row whose text is
    // being edited.
    const CardField field = card_field(profile, state.cursor);
    if (field.text == nullptr) {
      // A row without a text has nothing to type into, so the entry is closed instead of following
      // a null pointer.
      state.text_entry_open = false;
    } else {
      profile_text_entry(client, *field.text, field.limit, input);
    }
    return;
  }
  move_cursor(state.cursor, 6, input);
  if (input.back || (confirm_or_start(input) && state.cursor == 5)) {
    go_to(state, MENU_SCREEN, 5);
    return;
  }
  const int step = setting_step(input);
  if (const CardField field = card_field(profile, state.cursor); field.text != nullptr) {
    if (!input.confirm) return;
    // Editing the text of row 3 also selects title 8, the last of the nine that row 2 steps
    // through. It is saved with the text when the entry ends.
    if (state.cursor == 3) profile.title = 8;
    begin_text_entry(state, *field.text);
  } else if (step != 0 && state.cursor == 1) {
    step_favourite(client, step);
    client.save_profile();
  } else if (step != 0 && state.cursor == 2) {
    profile.title = ((profile.title + step) % 9 + 9) % 9;
    client.save_profile();
  }
}

}  // namespace talvok
