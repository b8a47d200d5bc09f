// The view of the online screens, rebuilt every frame, and the views of the menu, Create Room,
// Search Rooms, the Fighter Card, the waiting screen and the message screen.
#include <algorithm>

#include "kelprun/saturating_numbers.h"
#include "screens/screen_parts.h"
#include "talvok/lobby/text_entry.h"

namespace talvok {

namespace {

// Indexed by menu row in menu_view, so it needs one text for each entry of MENU_ROWS, in the same
// order.
constexpr std::array<std::string_view, 8> MENU_HELP = {
    "Join the open room with the best connection, or open one and wait.",
    "First to 2 against an opponent near your Ruzi Rate (SR). Wins and losses move your Ruzi Points (SP) and rank.",
    "Watch Ranked and public Casual sets being played right now, a moment behind the players.",
    "Open a room of your own: public, or private with a room code.",
    "See the open rooms and pick one, or enter a friend's room code.",
    "Your name, your fighter's face and your title, as others see them.",
    "Host or join by IP address and port (LAN, Tailscale, testing).",
    "Back to the main menu."};
constexpr kelprun::i64 DOT_STEP_MS = 400;
constexpr kelprun::i64 PEER_UNSTEADY_MS = 1500;

const std::vector<HintPair> CREATE_HINTS = {{"↑↓", "Move"}, {"←→", "Change"}, {"×", "OK"}, {"○", "Back"}};
const std::vector<HintPair> SEARCH_HINTS = {{"↑↓", "Move"}, {"×", "Join"}, {"□", "Refresh"}, {"○", "Back"}};
const std::vector<HintPair> CARD_HINTS = {{"↑↓", "Move"}, {"←→", "Change"}, {"×", "Edit"}, {"○", "Back"}};
const std::vector<HintPair> DONE_HINTS = {{"Enter", "Done"}, {"Esc", "Cancel"}};
const std::vector<HintPair> JOIN_HINTS = {{"Enter", "Join"}, {"Esc", "Cancel"}};

std::string standing_text(const PlayerProfile& profile) {
  return profile.rank_label + "  •  " + std::to_string(profile.ranked_sp) + " SP  •  " +
         std::to_string(profile.ranked_elo) + " SR";
}

// A silent opponent outranks the timed notice, which shows again if it has time left once packets
// return. The silence is tested on the room screen alone, and with an opponent present.
std::string notice_text(LobbyClient& client) {
  const LobbyState& state = client.state;
  // The socket's peer time is read only when an opponent is there to be heard from.
  if (state.screen == ROOM_SCREEN && state.opponent.present &&
      client.socket().ms_since_peer_heard() >= PEER_UNSTEADY_MS) {
    return "Unstable connection - waiting for opponent...";
  }
  if (!state.timed_notice.empty() && client.ms_since(state.timed_notice_time) < state.timed_notice_duration) {
    return state.timed_notice;
  }
  return {};
}

// The measured ping, else the number the server's list gave, else -1.
int room_ping(const RoomListing& room) {
  if (room.ping >= 0) return room.ping;
  const std::string& text = room.server_ping;
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return -1;
  // The sign is stepped over for this check only; read_decimal gets the whole text. "+45" has its
  // digit at index 1 and passes, while "-" or "n/a" has no digit there and gives -1.
  const std::size_t digit = text[first] == '+' || text[first] == '-' ? first + 1 : first;
  if (digit >= text.size() || text[digit] < '0' || text[digit] > '9') return -1;
  return kelprun::read_decimal(text);
}

// Turns a listing into display values without changing it. The status is compared by its exact
// text, so "waiting" in lower case would not set the waiting flag.
RoomRow room_row(const RoomListing& room) {
  RoomRow row;
  row.room_name = room.room_name;
  row.host_name = room.host_name;
  row.host_fighter = room.icon;
  row.format_text = std::string(format_short_name(room.format));
  row.status_text = room.status;
  row.source_text = room.source;
  row.room_id = room.id;
  row.ping_ms = room_ping(room);
  row.waiting = room.status == "Waiting";
  // The mode is clamped before it is used as an index, so a listing with mode 7 takes tag 2 rather
  // than reading past the tags.
  row.mode_tag = std::string(MODE_TAGS[static_cast<std::size_t>(std::clamp(room.mode, 0, 2))]);
  row.royale = room.mode == 2;
  row.players = room.players;
  row.max_players = room.capacity;
  return row;
}

std::string favourite_name(LobbyClient& client) {
  const std::string& icon = client.profile.icon;
  // The faces callback may be unset, and calling an empty std::function throws, so an empty list
  // stands in and the raw icon name is shown.
  const auto faces = client.system().faces ? client.system().faces() : std::vector<std::pair<std::string, std::string>>{};
  if (faces.empty()) return icon;
  auto found = std::find_if(faces.begin(), faces.end(), [&](const auto& face) { return face.first == icon; });
  // An icon that is not in the list shows the first face; the profile itself is left as it was.
  if (found == faces.end()) found = faces.begin();
  // The pair holds the icon key first and the name to show second; a face without a name shows its
  // key.
  return found->second.empty() ? found->first : found->second;
}

std::string waiting_dots(LobbyClient& client, LobbyTime start) {
  // One dot more every 400 ms, then none again: 1300 ms gives 3 dots and 1600 ms gives 4 % 4 = 0.
  // A negative time is raised to 0, since a negative remainder would turn into a huge string
  // length.
  return std::string(static_cast<std::size_t>(std::max<kelprun::i64>(client.ms_since(start), 0) / DOT_STEP_MS % 4), '.');
}

// Minutes are not padded but seconds are: 125000 ms is 125 s, so 2 minutes and 5 seconds read
// "2:05". Waits over an hour keep counting in minutes.
std::string minutes_waited(LobbyClient& client, LobbyTime start) {
  const kelprun::i64 seconds = std::max<kelprun::i64>(client.ms_since(start), 0) / 1000;
  const kelprun::i64 rest = seconds % 60;
  return std::to_string(seconds / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

// Picks the builder by screen number. A screen without a case leaves the view with just the fields
// build_online_screen_view has set.
void fill_screen(LobbyClient& client, LobbyScreenView& view) {
  const LobbyState& state = client.state;
  switch (state.screen) {
    case MENU_SCREEN: menu_view(client, view); break;
    case CREATE_SCREEN: create_room_view(client, view); break;
    case SEARCH_SCREEN: search_rooms_view(client, view); break;
    case CARD_SCREEN: fighter_card_view(client, view); break;
    case WAITING_SCREEN: waiting_view(client, view); break;
    case ROOM_SCREEN:
      // Both kinds of room share one screen number; the room's mode decides which layout is drawn.
      if (state.room_mode == 2) {
        royale_room_view(client, view);
      } else {
        room_view(client, view);
      }
      break;
    case MESSAGE_SCREEN: message_view(client, view); break;
    case RANKING_SCREEN: ranking_view(client, view); break;
    case LIVE_LIST_SCREEN: live_list_view(client, view); break;
    case LIVE_SPECTATE_SCREEN: live_spectate_view(client, view); break;
    default: break;
  }
}

}  // namespace

void build_online_screen_view(LobbyClient& client, LobbyScreenView& view) {
  // The view is emptied first, so a field that a screen does not fill holds its default and
  // nothing stays from the last frame, such as an open text entry.
  view = LobbyScreenView{};
  view.title = "オンライン対戦";
  view.selected_row = client.state.cursor;
  view.status_detail = notice_text(client);
  view.joining = client.state.joining;
  // Runs last, so a screen's own builder can replace the common values set above.
  fill_screen(client, view);
}

void menu_view(LobbyClient& client, LobbyScreenView& view) {
  const PlayerProfile& profile = client.profile;
  view.type = 0;
  view.subtitle = "Online Versus";
  view.row_labels.assign(MENU_ROWS.begin(), MENU_ROWS.end());
  // One empty value for each label keeps the two lists the same length; the assignment to row 5
  // below relies on the menu having at least six rows.
  view.row_values.assign(MENU_ROWS.size(), std::string());
  view.row_values[5] = tagged_name(profile.name, profile.player_tag);
  // Only the help lookup uses the clamped row; the view's selected row was already set from the
  // raw cursor.
  const int row = std::clamp(client.state.cursor, 0, static_cast<int>(MENU_ROWS.size()) - 1);
  view.help_text = std::string(MENU_HELP[static_cast<std::size_t>(row)]);
  // Row 1 is the ranked entry, so the player's own rank and points follow its help text.
  if (row == 1) view.help_text += " You: " + standing_text(profile);
  view.status_line = server_status_line(client);
  view.hints = {{"↑↓", "Move"}, {"×", "OK"}, {"○", "Back"}};
}

void create_room_view(LobbyClient& client, LobbyScreenView& view) {
  const PlayerProfile& profile = client.profile;
  const bool editing = client.state.text_entry_open;
  view.type = 0;
  view.subtitle = "Create Room";
  // Labels and values are matched by position, so a new row needs an entry at the same place in
  // both lists. The last two rows are actions and have empty values.
  view.row_labels = {"Room name",     "Room type",   "Visibility",  "Match format",
                     "Rounds to win", "Input delay", "Create Room", "Back"};
  const bool royale = profile.room_mode == 2;
  // While typing, the raw room name is shown with an underscore as the cursor; otherwise the
  // client's display name for the room is used.
  view.row_values = {editing ? profile.room_name + "_" : client.room_display_name(),
                     std::string(mode_name(profile.room_mode)) + " (" + (royale ? "4" : "2") + " players)",
                     profile.is_private ? "Private (room code)" : "Public",
                     std::string(format_name(profile.format)),
                     rounds_text(profile.rounds),
                     std::to_string(profile.input_delay) + (profile.input_delay == 1 ? " frame" : " frames"),
                     "",
                     ""};
  // The outer std::string turns the first choice into a string, because two character pointers
  // cannot be joined with +.
  view.help_text = std::string(royale ? "Battle Royale: four players, each on their own PC; the match starts when all "
                                        "four are ready. "
                                      : "") +
                   (profile.is_private ? "A private room is not listed: friends join with its code."
                                       : "A public room is listed in Search Rooms and found by Quick Match.");
  view.status_line = server_status_line(client);
  view.hints = editing ? DONE_HINTS : CREATE_HINTS;
  // The keyboard is described only while the entry is open. The limit of 24 counts bytes, and the
  // false keeps both letter cases available.
  if (editing) view.text_entry = make_text_entry_view(client.state, "Room name", profile.room_name, 24, false);
}

void search_rooms_view(LobbyClient& client, LobbyScreenView& view) {
  const LobbyState& state = client.state;
  const bool editing = state.text_entry_open;
  view.type = 1;
  view.subtitle = "Search Rooms";
  // The rows keep the order of visible_rooms, so a position in view.rooms is also a position in
  // that list as it stood this frame.
  for (const RoomListing* room : client.visible_rooms()) view.rooms.push_back(room_row(*room));
  // These two rows are separate from the room rows, which live in view.rooms. The code typed so
  // far shows in the label itself because this screen sets no row values.
  view.row_labels = {editing ? "Room code: " + state.code_entry + "_" : "Enter a room code", "Back"};
  view.help_text = view.rooms.empty() ? "No open rooms yet. Rooms appear here as they are found."
                                      : std::to_string(view.rooms.size()) + " room(s) found.";
  view.status_line = server_status_line(client);
  view.hints = editing ? JOIN_HINTS : SEARCH_HINTS;
  // The code entry runs in code mode: its keys are capitals and shift has no effect. The shown
  // limit is 8 bytes.
  if (editing) view.text_entry = make_text_entry_view(state, "Room code", state.code_entry, 8, true);
}

void fighter_card_view(LobbyClient& client, LobbyScreenView& view) {
  PlayerProfile& profile = client.profile;
  const LobbyState& state = client.state;
  // True for the one row whose text is being typed, so the underscore cursor appears on that row
  // alone even though the entry flag is shared by all rows.
  const auto edited = [&](int row) { return state.text_entry_open && state.cursor == row; };
  view.type = 2;
  view.subtitle = "Fighter Card";
  view.row_labels = {"Display name", "Favorite fighter", "Title", "Custom title", "Comment", "Back"};
  // The tag is left out while the name is edited, since the tag is not part of the text being
  // typed.
  view.row_values = {edited(0) ? profile.name + "_" : tagged_name(profile.name, profile.player_tag),
                     favourite_name(client),
                     profile.title == 8 ? "(custom)" : title_text(profile),
                     profile.custom_title + (edited(3) ? "_" : ""),
                     edited(4) ? profile.comment + "_" : (profile.comment.empty() ? "(none)" : profile.comment),
                     ""};
  view.my_card = client.my_card_view();
  // The same card layout serves the rooms, so the score and the ready mark are cleared here, where
  // no set is being played.
  view.my_card.wins = 0;
  view.my_card.losses = 0;
  view.my_card.ready = false;
  view.help_text = "Shown to the other player in rooms and in the room list.";
  if (!profile.player_tag.empty()) {
    view.help_text = "Shown to the other player in rooms and in the room list. Your #" + profile.player_tag +
                     " stays when you change your name.";
  }
  view.hints = state.text_entry_open ? DONE_HINTS : CARD_HINTS;
  // card_field gives a null text for the rows that are chosen rather than typed, so no keyboard is
  // described there even if the entry flag is set.
  if (const CardField field = card_field(profile, state.cursor); state.text_entry_open && field.text != nullptr) {
    view.text_entry = make_text_entry_view(state, field.label, *field.text, field.limit, false);
  }
}

// One screen serves three waits, tested in this order: quick match, then the ranked queue, then
// joining a room. When several flags are set at once, the earlier one decides the text.
void waiting_view(LobbyClient& client, LobbyScreenView& view) {
  const LobbyState& state = client.state;
  const PlayerProfile& profile = client.profile;
  view.type = 4;
  view.hints = {{"○", "Cancel"}};
  if (state.quick_match_searching) {
    view.subtitle = "Quick Match";
    view.status_line = "Looking for an open room" + waiting_dots(client, state.quick_match_start);
    view.help_text = server_status_line(client);
  } else if (state.ranked_queued) {
    view.subtitle = "Ranked Match";
    // The dots and the clock are both counted from the start of the queue, so they need no
    // counters of their own between frames.
    view.status_line = "Searching for an opponent" + waiting_dots(client, state.queue_start) + "  " +
                       minutes_waited(client, state.queue_start);
    view.help_text = tagged_name(profile.name, profile.player_tag) + "  " + standing_text(profile);
    // Until the player is registered, the server status is added to explain why the search may not
    // move.
    if (!state.registered) view.help_text += "  (" + server_status_line(client) + ")";
  } else {
    // Reached once neither search is running; ranked_matched keeps the ranked heading while the
    // found room is being joined.
    view.subtitle = state.ranked_matched ? "Ranked Match" : "Joining";
    view.status_line = "Connecting to the room" + waiting_dots(client, state.join_start);
    // With no candidate addresses there is nowhere to connect yet, so the text names the lobby
    // server; once there are some, it names the host.
    view.help_text = state.join_candidates.empty() ? "Asking the lobby server where the room is." : "Reaching the host...";
  }
}

void message_view(LobbyClient& client, LobbyScreenView& view) {
  // Uses the same view type as the waiting screen, but the text and its title come whole from the
  // state.
  view.type = 4;
  view.subtitle = client.state.message_title;
  view.status_line = client.state.message_text;
  view.hints = {{"×", "OK"}};
}

}  // namespace talvok
