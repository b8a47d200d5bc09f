// The controllers of Live Matches and Live Spectate: the spectating calls reach the lobby
// through its system's hooks.
#include <algorithm>

#include "kelprun/saturating_numbers.h"
#include "screens/screen_parts.h"

namespace talvok {

namespace {

// Handed to the spectate_game_ready hook as the amount of game to have ready before
// live_spectate_input leaves the lobby.
constexpr kelprun::u32 GAME_READY_TICKS = 20;

void ask_live_list(const LobbySystem& system) {
  if (system.request_live_list) system.request_live_list();
}

// Compatibility is checked before the hook is called, so an incompatible match is never joined.
// The live list stops and the screen changes just after a successful join; a missing hook or a
// failed join leaves the player on the list with a notice.
void watch_match(LobbyClient& client, const LiveMatch& match) {
  LobbyState& state = client.state;
  const LobbySystem& system = client.system();
  if (!match.compatible) {
    client.show_timed_notice(
        "That match is played on another version of the game (or with other data): it cannot be watched here.");
  } else if (system.spectate_join && system.spectate_join(match)) {
    if (system.stop_live_list) system.stop_live_list();
    state.screen = LIVE_SPECTATE_SCREEN;
    state.cursor = 0;
  } else {
    client.show_timed_notice("The lobby server cannot be reached.");
  }
}

// TALVOK_DEV_SPECTATE_AUTO: the first match of a fresh list is watched once the switch's
// milliseconds have run.
bool auto_spectate_due(LobbyClient& client, bool fresh, std::size_t matches) {
  LobbyState& state = client.state;
  const auto text = client.system().environment("TALVOK_DEV_SPECTATE_AUTO");
  if (!text || text->empty() || !fresh || matches == 0) return false;
  // Zero means the timer is not running. With a setting of 3000, the first fresh list that holds a
  // match starts it, and the first fresh list at least three seconds later returns true. The timer
  // is then reset so it can run again.
  if (state.dev_spectate_timer == 0) state.dev_spectate_timer = client.now();
  if (client.ms_since(state.dev_spectate_timer) < kelprun::read_decimal(*text)) return false;
  state.dev_spectate_timer = 0;
  state.cursor = 0;
  return true;
}

}  // namespace

void live_matches_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  const LobbySystem& system = client.system();
  bool fresh = false;
  const std::vector<LiveMatch> matches = system.live_matches ? system.live_matches(fresh) : std::vector<LiveMatch>{};
  const int count = static_cast<int>(matches.size());
  // The list can shrink between calls, so the cursor is brought back into range first. The value
  // count is the row after the last match, which goes back: with five matches the cursor runs from
  // 0 to 5.
  state.cursor = std::clamp(state.cursor, 0, count);
  move_cursor(state.cursor, count + 1, input);
  if (input.key_l) {
    ask_live_list(system);
    client.show_timed_notice("Refreshing the live matches...");
  }
  if (input.back || (confirm_or_start(input) && state.cursor == count)) {
    if (system.stop_live_list) system.stop_live_list();
    state.screen = MENU_SCREEN;
    state.cursor = 2;
    return;
  }
  if (confirm_or_start(input) || auto_spectate_due(client, fresh, matches.size())) {
    // The index is valid here: confirming on the last row has already returned above, and the
    // automatic choice needs at least one match and sets the cursor to 0.
    watch_match(client, matches[static_cast<std::size_t>(state.cursor)]);
  }
}

int live_spectate_input(LobbyClient& client, const LobbyInput& input) {
  LobbyState& state = client.state;
  const LobbySystem& system = client.system();
  const WatchStatus status = system.spectate_status ? system.spectate_status() : WatchStatus{};
  // The list is requested again because watch_match stopped it when the spectating began.
  const auto back_to_list = [&] {
    if (system.spectate_leave) system.spectate_leave();
    ask_live_list(system);
  };
  if (input.back) {
    back_to_list();
    state.screen = LIVE_LIST_SCREEN;
    state.cursor = 0;
    return kLobbyStay;
  }
  if (status.watching) {
    // While the match runs the player stays on this screen until the hook reports enough ticks;
    // without the hook it stays here.
    return system.spectate_game_ready && system.spectate_game_ready(GAME_READY_TICKS) ? kLobbyWatchLive : kLobbyStay;
  }
  // Reached when the match is no longer being watched, so the spectating is closed before the
  // message leads back to the list.
  back_to_list();
  client.show_lobby_message("Live Match", status.end_message.empty() ? "The match has ended." : status.end_message,
                            LIVE_LIST_SCREEN);
  return kLobbyStay;
}

}  // namespace talvok
