// One frame of the online screens: the lobby's step, the shown screen's controller, the way
// out and the view.
#include "screens/screen_parts.h"

namespace talvok {

namespace {

// Any of the four closing presses leads to the screen that was named when the message was put up,
// with the cursor on its first row.
void message_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  if (!input.confirm && !input.back && !input.start && !input.enter) return;
  state.screen = state.message_return_screen;
  state.cursor = 0;
  // Search Rooms is entered from the menu with the lobby started, and a return from a message has
  // to give it the same state.
  if (state.screen == SEARCH_SCREEN) client.lobby_start(false);
}

int ranking_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  // With two rows each direction is a plain flip, so opposite presses in one frame cancel out.
  if (input.up || input.left) state.cursor = state.cursor == 0 ? 1 : 0;
  if (input.down || input.right) state.cursor = state.cursor == 0 ? 1 : 0;
  if (input.back || (confirm_or_start(input) && state.cursor == 1)) return kLobbyLeave;
  // The refresh key works from either row, while confirm must be on row 0.
  if (input.key_l || (confirm_or_start(input) && state.cursor == 0)) {
    state.last_leaderboard_sent = 0;
    state.last_register_sent = 0;
    if (!state.lobby_running) client.lobby_start(false);
    client.show_timed_notice("Refreshing the standings...");
  }
  return kLobbyStay;
}

// Controllers without a result stay on the online screens through the last return; the others pass
// their own outcome up to the frame.
int screen_input(LobbyClient& client, const LobbyInput& input) {
  switch (client.state.screen) {
    case MENU_SCREEN: return online_menu_input(client, input);
    case CREATE_SCREEN: create_room_input(client, input); break;
    case SEARCH_SCREEN: search_rooms_input(client, input); break;
    case CARD_SCREEN: fighter_card_input(client, input); break;
    case WAITING_SCREEN: quick_match_input(client, input); break;
    case ROOM_SCREEN: return room_input(client, input);
    case MESSAGE_SCREEN: message_input(client, input); break;
    case RANKING_SCREEN: return ranking_input(client, input);
    case LIVE_LIST_SCREEN: live_matches_input(client, input); break;
    case LIVE_SPECTATE_SCREEN: return live_spectate_input(client, input);
    default: break;
  }
  return kLobbyStay;
}

}  // namespace

// The order gives one consistent frame: the lobby takes in its traffic and steps first, the
// controller then acts on that state, and the view is built last so that it shows the screen the
// input has just opened.
int online_screens_frame(LobbyClient& client, int local_device, const LobbyInput& input, LobbyScreenView& view) {
  client.state.pad_index = local_device;
  client.lobby_lan_pump();
  client.lobby_tick();
  const int outcome = screen_input(client, input);
  // Watching a live match ends the lobby only when a room role is held; leaving the screens ends
  // it in either case.
  if (outcome == kLobbyLeave || (outcome == kLobbyWatchLive && client.state.room_role != 0)) client.lobby_leave(false);
  // Compares outcomes by value, so a new one numbered between these two would close the LAN socket
  // too. The leave above comes first, while that socket is still open.
  if (outcome >= kLobbyOpenDirect && outcome <= kLobbyWatchLive) client.close_lan_socket();
  build_online_screen_view(client, view);
  return outcome;
}

}  // namespace talvok
