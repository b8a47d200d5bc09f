// A match that broke off, the online screens' entry (back in the room after a match), and the
// room's netplay link restarted for the next match.
#include "talvok/lobby/lobby_client.h"

namespace talvok {

namespace {

// Two paths lead out of an online match here. lobby_after_match handles one that broke off and
// picks the next room or screen straight away; it clears match_finished, so the later entry does
// not take the break for a finished match. lobby_enter_online runs when the online screens open
// and tests its cases in order, the first that fits deciding the screen. Both work on the shared
// LobbyState, where after_match_screen_set tells the entry that a screen has already been chosen.
constexpr int AFTER_MATCH_NOTICE_MS = 12000;
constexpr long long ROYALE_LINK_SILENCE_MS = 3000;

}  // namespace

void LobbyClient::lobby_after_match(std::string reason) {
  if (reason.empty()) reason = "Connection lost.";
  log("[lobby] the match broke off: " + reason);
  // The hooks in LobbySystem are std::function members and may be empty; calling an empty one
  // throws, hence the test before each call.
  if (system_.relay_aborted) system_.relay_aborted();
  state.pending_notice = reason;
  state.netplay_started_by_lobby = false;
  state.match_finished = false;
  if (royale_room_active()) {
    royale_after_match(reason);
    return;
  }
  // Only a casual host whose opponent is still recorded gets the room again, with the same
  // privacy, format and code. A ranked host falls through and leaves like a guest.
  if (state.room_role == 1 && state.opponent.present && !state.ranked_matched) {
    recreate_room(state.room_private, state.room_format, state.room_code);
    state.after_match_screen_set = true;
    show_timed_notice(reason, AFTER_MATCH_NOTICE_MS);
    log("[lobby] after the match: the room, waiting for a challenger");
    return;
  }
  // Worked out before lobby_leave, while the state still describes the room of the match.
  const bool casual_guest = state.room_role == 2 && !state.ranked_matched;
  lobby_leave(false);
  state.screen = 0;
  state.cursor = 0;
  lobby_start(false);
  if (casual_guest) {
    state.screen = 2;
    // 0 makes the list request due at once.
    state.last_list_sent = 0;
  }
  state.after_match_screen_set = true;
  show_timed_notice(reason, AFTER_MATCH_NOTICE_MS);
  log(std::string("[lobby] after the match: ") + (casual_guest ? "the room list" : "the online menu"));
}

// The battle royale room stays: silent guests go, the others start the next match afresh.
void LobbyClient::royale_after_match(const std::string& reason) {
  if (state.room_role == 1) {
    for (int slot = 1; slot < 4; ++slot) {
      // Link n serves guest slot n + 1, so slot 3 is checked on link 2. A guest silent for exactly
      // 3000 ms is already removed.
      if (state.slots[static_cast<std::size_t>(slot)].present &&
          socket_.ms_since_link_heard(slot - 1) >= ROYALE_LINK_SILENCE_MS)
        remove_royale_guest(slot, "disconnected.");
    }
  }
  state.in_match = false;
  state.go_pending = false;
  state.my_ready = false;
  // One reading stamps every member, so silence is counted from the return to the room and not
  // from the match.
  const LobbyTime t = now();
  for (RoomMember& slot : state.slots) {
    slot.ready = false;
    slot.last_heard = t;
  }
  state.opponent.last_heard = t;
  // The pump comes before the restart so that datagrams of the broken match are not left queued
  // for the new link.
  socket_.pump();
  socket_.start_royale(state.my_slot, socket_.input_delay(), state.pad_index);
  state.netplay_started_by_lobby = true;
  state.screen = 6;
  state.after_match_screen_set = true;
  add_chat_line(-1, "", reason);
  show_timed_notice(reason, AFTER_MATCH_NOTICE_MS);
  log("[lobby] after the match: the Battle Royale room (" + std::to_string(royale_player_count()) + "/4)");
}

// Step 4 of the entry: the players come back to their room after a match; false when this
// is not such a return.
bool LobbyClient::back_in_room_after_match() {
  // match_finished is cleared only once the return is certain; on a refusal the caller clears it.
  // A battle royale needs no opponent record, as its members live in the slots.
  if (!state.match_finished || state.room_role == 0 || !socket_.is_open()) return false;
  const bool royale = royale_room_active();
  if (!royale && !state.opponent.present) return false;
  state.match_finished = false;
  state.in_match = false;
  ++state.matches_in_room;
  state.room_restart_time = now();
  socket_.pump();
  // A battle royale room restarts its link as every battle royale restart does, host and
  // guest alike.
  if (royale)
    socket_.start_royale(state.my_slot, socket_.input_delay(), state.pad_index);
  else
    socket_.start_from_lobby(state.room_role == 1, profile.input_delay, state.pad_index);
  state.netplay_started_by_lobby = true;
  state.my_ready = false;
  state.opponent_ready = false;
  state.opponent.last_heard = now();
  state.screen = 6;
  state.quick_chat_open = false;
  send_card();
  // With host_wins 2, joiner_wins 1 and set_over true this logs "set 2-1 (set over)".
  log("[lobby] back in the room after the match: set " + std::to_string(state.host_wins) + "-" +
      std::to_string(state.joiner_wins) + (state.set_over ? " (set over)" : ""));
  return true;
}

void LobbyClient::lobby_enter_online() {
  load_profile();
  open_lan_socket();
  state.screens_entered = true;
  state.text_entry_open = false;
  state.ranking_entry = false;
  // Watching comes first and returns early, leaving match_finished and return_to_live_list as they
  // were.
  if (system_.spectating && system_.spectating()) {
    state.screen = 10;
    state.cursor = 0;
    return;
  }
  if (state.return_to_live_list) {
    // Cleared on use, so the live list is opened once per request.
    state.return_to_live_list = false;
    if (system_.request_live_list) system_.request_live_list();
    state.screen = 9;
    state.cursor = 0;
    return;
  }
  if (back_in_room_after_match()) return;
  state.match_finished = false;
  if (state.room_role == 1 && state.lobby_running && !state.opponent.present) {
    state.screen = 6;
    return;
  }
  if (state.room_role == 0 && state.screen == 7) return;
  // The flag is used up here. Without a room the chosen screen stands, such as screen 2 for a
  // casual guest; with one, the room is left and the menu opens.
  if (state.after_match_screen_set) {
    state.after_match_screen_set = false;
    if (state.room_role == 0) return;
    lobby_leave(false);
  } else if (state.room_role != 0) {
    lobby_leave(false);
  }
  state.screen = 0;
  state.cursor = 0;
  std::string host;
  kelprun::u32 port = 0;
  if (lobby_server_address(host, port)) lobby_start(false);
}

// Unlike the return to the room, this marks the match as running and hands room_rounds to the
// game.
void LobbyClient::lobby_restart_netplay() {
  socket_.pump();
  if (royale_room_active())
    socket_.start_royale(state.my_slot, socket_.input_delay(), state.pad_index);
  else
    socket_.start_from_lobby(state.room_role == 1, socket_.input_delay(), state.pad_index);
  state.netplay_started_by_lobby = true;
  state.my_ready = false;
  state.match_finished = false;
  state.in_match = true;
  if (system_.set_rounds_override) system_.set_rounds_override(state.room_rounds);
}

}  // namespace talvok
