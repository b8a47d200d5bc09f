// The controllers of the waiting screen (quick match, ranked queue, joining) and the room.
#include "kelprun/saturating_numbers.h"
#include "screens/screen_parts.h"

namespace talvok {

namespace {

// Quick match waits this long before choosing, so that several rooms can be listed and their pings
// compared.
constexpr kelprun::i64 QUICK_MATCH_SEARCH_MS = 2500;
constexpr kelprun::i64 AUTO_READY_AFTER_MS = 2000;

// The waiting room with the best known ping, the first one when none is known.
const RoomListing* best_waiting_room(const std::vector<const RoomListing*>& rooms) {
  const RoomListing* chosen = nullptr;
  for (const RoomListing* room : rooms) {
    if (room->status != "Waiting") continue;
    // A negative ping means unknown. With pings -1, 80 and 45 the first room is taken, then
    // replaced by 80 because that one is known, then by 45. On equal pings the earlier room stays.
    if (chosen == nullptr || (room->ping >= 0 && (chosen->ping < 0 || room->ping < chosen->ping))) chosen = room;
  }
  return chosen;
}

void end_quick_match_search(LobbyClient& client) {
  LobbyState& state = client.state;
  // Cleared before anything else, since quick_match_input tests it each frame and would otherwise
  // end the same search again.
  state.quick_match_searching = false;
  if (const RoomListing* best = best_waiting_room(client.visible_rooms())) {
    // Copied for the same reason as in Search Rooms: the pointer leads into listings that joining
    // may change.
    const RoomListing chosen = *best;
    client.system().log("[lobby] quick match: joining \"" + chosen.room_name + "\" (" + chosen.source + ", ping " +
                        std::to_string(chosen.ping) + " ms)");
    client.join_room(&chosen, "", true);
    return;
  }
  client.system().log("[lobby] quick match: no open room, making one");
  // The new room is public and uses the player's saved format; the notice appears only if it could
  // be made.
  if (client.create_room(false, client.profile.format)) {
    client.show_timed_notice("No open rooms were found, so this one was made. Waiting for a challenger...");
  }
}

int auto_ready_switch(LobbyClient& client) {
  LobbyState& state = client.state;
  // A negative value means not read yet. The result is kept in the state, so the environment is
  // not asked on every frame; an unset variable gives 0, which is off.
  if (state.dev_autoready < 0) {
    const auto text = client.system().environment("TALVOK_DEV_LOBBY_AUTOREADY");
    state.dev_autoready = text ? kelprun::read_decimal(*text) : 0;
  }
  return state.dev_autoready;
}

void auto_ready(LobbyClient& client) {
  LobbyState& state = client.state;
  const int value = auto_ready_switch(client);
  // With the value 2 the player is readied even before the first match; another nonzero value
  // waits until one match has been played in the room. Someone must be there, more than two
  // seconds must have passed since the restart, and a battle royale needs all four players.
  if (value == 0 || (state.matches_in_room < 1 && value != 2) || !client.room_has_opponent() || state.my_ready ||
      client.ms_since(state.room_restart_time) <= AUTO_READY_AFTER_MS ||
      (state.room_mode == 2 && client.royale_player_count() < 4)) {
    return;
  }
  state.my_ready = true;
  client.system().log("[lobby] READY (auto, round " + std::to_string(state.matches_in_room + 1) + ")");
  // Sent after my_ready is set, so the card goes out with the new state.
  client.send_card();
}

void chooser_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  move_cursor(state.quick_chat_cursor, static_cast<int>(QUICK_CHAT.size()), input);
  if (input.confirm) {
    client.send_quick_chat(state.quick_chat_cursor);
    state.quick_chat_open = false;
  } else if (input.back || opens_chooser(input)) {
    state.quick_chat_open = false;
  }
}

void change_room_format(LobbyClient& client, int step) {
  LobbyState& state = client.state;
  state.room_format = next_match_format(state.room_format, step);
  // The room's new format becomes the saved one too, so the next room starts with it. The card and
  // roster go out last, once the room state has changed.
  client.profile.format = state.room_format;
  client.save_profile();
  client.send_card();
  client.send_roster();
}

}  // namespace

void quick_match_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  if (input.back) {
    // Returns the cursor to the menu row the wait came from: Quick Match, Ranked Match or, for a
    // join, Search Rooms. It is worked out before lobby_leave, which may reset these flags.
    const int row = state.quick_match_searching ? 0 : state.ranked_queued ? 1 : 4;
    // The server is told before the lobby is left, while there is still a connection to send on.
    if (state.ranked_queued) {
      client.send_to_server("RANKED_UNQUEUE",
                            {{"uuid", client.profile.player_uuid}, {"token", client.identity_token()}});
    }
    client.lobby_leave(false);
    state.screen = MENU_SCREEN;
    state.cursor = row;
    return;
  }
  if (state.quick_match_searching && client.ms_since(state.quick_match_start) >= QUICK_MATCH_SEARCH_MS) {
    end_quick_match_search(client);
  }
}

int room_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  if (state.quick_chat_open) {
    chooser_input(client, input);
  } else {
    // Keys 1 to 8 send phrases 0 to 7 directly, but only while the chooser is closed.
    if (input.digit >= 1 && input.digit <= 8) client.send_quick_chat(input.digit - 1);
    if (opens_chooser(input)) {
      state.quick_chat_open = true;
      state.quick_chat_cursor = 0;
    } else if (input.back) {
      client.lobby_leave(true);
      state.screen = MENU_SCREEN;
      state.cursor = 0;
      // Returns at once, as the ready steps below are meant for a room that is still open.
      return kLobbyStay;
    } else if (confirm_or_start(input) && client.room_has_opponent() && !state.go_pending) {
      client.toggle_ready();
    } else if ((input.left || input.right) && state.room_role == 1 && !state.ranked_matched && !state.my_ready &&
               !state.opponent_ready) {
      // Reached only with room role 1, outside ranked play and while neither side is ready, so
      // nobody's ready applies to a format they did not see.
      change_room_format(client, input.left ? -1 : 1);
    }
  }
  // Runs before the ready step, so a ready set here counts in the same frame, and also while the
  // chooser is open.
  auto_ready(client);
  return client.room_ready_step();
}

}  // namespace talvok
