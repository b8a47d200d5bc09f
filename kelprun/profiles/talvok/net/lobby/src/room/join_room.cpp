// A guest looking for its host: the join, the first ACCEPT that seats it, and the log line
// that tells which way the connection went.
#include <algorithm>

#include "talvok/lobby/lobby_client.h"
#include "talvok/lobby_wire/lobby_text.h"

namespace talvok {

// Sets up the search only; lobby_tick sends the JOINs. A chosen listing gives one address at most,
// while a typed code collects the address of each private listing with that code. An empty
// candidate list is allowed, since an introduction or a PUNCH can still add to it.
void LobbyClient::join_room(const RoomListing* listing, const std::string& code, bool through_server) {
  if (!lobby_start(false)) {
    show_lobby_message("Could not join", "No UDP socket could be opened.", 0);
    return;
  }
  state.room_role = 2;
  state.joining = true;
  state.join_start = now();
  state.last_direct_join_sent = 0;
  state.join_candidates.clear();
  state.join_room_id = listing ? listing->id : std::string();
  state.join_code = code;
  if (listing) {
    if (!listing->address.empty()) state.join_candidates.push_back({listing->address, listing->port});
  } else if (!code.empty()) {
    for (const auto& [id, room] : state.rooms) {
      if (!room.is_private || room.code != code || room.address.empty()) continue;
      if (state.join_candidates.size() < MAX_PEER_ADDRESSES) state.join_candidates.push_back({room.address, room.port});
      // With several matches the last id stays. The typed code is kept too, so an ACCEPT from one
      // of the other rooms still passes by its code.
      state.join_room_id = id;
    }
  }
  // The server is asked when there is no listing, when the listing came from it, or when the
  // listing has no address. A LAN listing with an address is joined directly, even with a known
  // server.
  state.waiting_for_introduction =
      through_server && state.server_known && (!listing || listing->source == "Online" || listing->address.empty());
  state.last_server_join_sent = 0;
  state.peer_public_address.clear();
  state.screen = 5;
  std::string line = "[lobby] joining ";
  line += listing ? "\"" + listing->room_name + "\"" : "room " + code;
  line += " (" + std::to_string(state.join_candidates.size()) + " direct address(es)";
  if (state.waiting_for_introduction) line += ", through the server";
  if (!through_server) line += ", the ranked opponent's addresses next";
  log(line + ")");
}

// Only the room this copy asked for seats it: its id, or the code that was typed.
bool LobbyClient::accept_is_for_this_join(const LobbyMessage& message) const {
  if (!state.join_room_id.empty() && get_field(message, "id") == state.join_room_id) return true;
  return !state.join_code.empty() && get_field(message, "code") == state.join_code;
}

// Runs once per join, on the first ACCEPT that matches. Clearing the joining flag ends both the
// JOIN repeats and the give-up timer.
void LobbyClient::enter_joined_room(const std::string& host, int port, const LobbyMessage& message) {
  report_nat_path(host, port);
  state.joining = false;
  state.waiting_for_introduction = false;
  state.quick_match_searching = false;
  // The peer is set before the session is started below, as the host does in admit_join before it
  // answers.
  socket_.set_peer(host, port);
  RoomMember& opponent = state.opponent;
  opponent.present = true;
  opponent.address = host;
  opponent.port = port;
  opponent.name = get_field(message, "name", "Player");
  opponent.icon = get_field(message, "icon", FALLBACK_ICON);
  opponent.title = get_field(message, "title");
  opponent.comment = clean_text(get_field(message, "comment"), 56);
  opponent.rank = clean_text(get_field(message, "rank", "UNRANKED"), 16);
  read_card_extras(message);
  opponent.last_heard = now();
  state.room_format = std::clamp(field_int(message, "format", state.room_format), 0, 4);
  // A missing value counts as 0 here, unlike in read_opponent_card, where it keeps the current
  // rounds.
  state.room_rounds = std::clamp(field_int(message, "rounds", 0), 0, 5);
  state.room_id = get_field(message, "id", state.join_room_id);
  state.room_code = get_field(message, "code");
  state.host_wins = 0;
  state.joiner_wins = 0;
  state.set_over = false;
  state.room_mode = std::clamp(field_int(message, "mode", 0), 0, 2);
  if (state.room_mode == 2) {
    // Slot 0 belongs to the host, so a guest's slot is held within 1 to 3 even if the reply says
    // otherwise.
    state.my_slot = std::clamp(field_int(message, "slot", 1), 1, 3);
    state.slots.fill(RoomMember{});
    // This is a copy: later changes to state.opponent do not reach slot 0 by themselves.
    state.slots[0] = opponent;
    state.slot_wins.fill(0);
    // Starts from the host's present count, so that a start from before this guest came is not
    // taken for a new one.
    state.last_go_seen = field_int(message, "go", 0);
    // The host's delay is used where the reply names one, within 0 to 8; this copy's own setting
    // is only the fallback.
    const int delay = std::clamp(field_int(message, "delay", static_cast<int>(profile.input_delay)), 0, 8);
    socket_.start_royale(state.my_slot, delay, state.pad_index);
  } else {
    socket_.start_from_lobby(false, profile.input_delay, state.pad_index);
  }
  state.netplay_started_by_lobby = true;
  state.my_ready = false;
  state.screen = 6;
  state.quick_chat_open = false;
  std::string line = "[lobby] joined \"" + get_field(message, "room") + "\" hosted by " + opponent.name + " at " +
                     host + ":" + std::to_string(port);
  if (state.room_mode == 2) line += " (Battle Royale, slot " + std::to_string(state.my_slot) + ")";
  log(line);
}

// Tells in the log which way the connection came about. It has something to compare only after an
// introduction filled in the public address; clearing both fields at the end keeps it to one line
// per introduction.
void LobbyClient::report_nat_path(const std::string& host, int port) {
  if (state.peer_public_address.empty()) return;
  const std::string address = host + ":" + std::to_string(port);
  // Commas around both the list and the address make the search match whole entries. Without them
  // a peer on port 70 would be found inside an entry for port 7000.
  if (("," + state.peer_lan_addresses + ",").find("," + address + ",") != std::string::npos) {
    log("[lobby] nat: connected by the peer's own network address (" + address + ")");
  } else if (address == state.peer_public_address) {
    log("[lobby] nat: the peer speaks from the address the server saw (" + address + ")");
  } else {
    log("[lobby] nat: the peer speaks from " + address + ", the server saw " + state.peer_public_address +
        ": its NAT maps each destination apart");
  }
  state.peer_public_address.clear();
  state.peer_lan_addresses.clear();
}

}  // namespace talvok
