#pragma once
#include <string>

#include "talvok/lobby/lobby_client.h"
#include "talvok/live_switches/lobby_screen_records.h"
#include "talvok/live_switches/lobby_screen_view.h"

// The online screens: one frame of input handled by the shown screen's controller, and the
// view rebuilt from the lobby's state.
namespace talvok {

// One frame: the lobby's queues and tick, the screen's controller, the way out and the view.
// Returns what the online loop does next (kLobbyStay ... kLobbyWatchLive).
int online_screens_frame(LobbyClient& client, int local_device, const LobbyInput& input, LobbyScreenView& view);

// The view of the current screen, rebuilt from defaults.
void build_online_screen_view(LobbyClient& client, LobbyScreenView& view);

// The format one place further in the change order (First to 2, 3, 5, 10, Endless, around).
int next_match_format(int format, int step);

// "Game's own" for 0, else "First to n".
std::string rounds_text(int rounds);

}  // namespace talvok
