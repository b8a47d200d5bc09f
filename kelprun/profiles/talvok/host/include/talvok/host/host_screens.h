#pragma once
#include <iosfwd>
#include <string>

#include "kelprun/types.h"
#include "talvok/host/frame_pacer.h"

namespace kelprun {
class Runtime;
}

// The modal host screens opened from the present: the settings pages, the texture mods, the
// local multiplayer assignment and the close prompt. Each runs its own loop on the main thread
// while no guest code runs, over the frame picture it was given.
namespace talvok {

struct ScreenOpening {
  kelprun::Runtime& runtime;
  const kelprun::u32* pixels;
  int width;
  int height;
  PaceClock& clock;
  std::ostream& log;
};

// First page: 0 PC Settings, 1 PC Graphics, 3 Controls, 4 BGM Jukebox.
void run_settings_pages(const ScreenOpening& opening, int first_page);
void run_texture_mods(const ScreenOpening& opening);
void run_close_prompt(const ScreenOpening& opening);
void run_local_assignment(const ScreenOpening& opening);
// The notice of a failed online match for at most 3.5 s (Enter, ";" or pad A go on after
// 0.5 s), then faded to black: true; false when the window was closed.
bool run_match_failure(const ScreenOpening& opening, const std::string& message);
// The online lobby's screens until the lobby ends them: `ranked` opens its Ranking &
// Leaderboard, `after_live_game` is the entry after a watched live game. With the netplay role
// switch set (and not ranked) the direct netplay screen opens instead. Without a lobby nothing
// opens.
void run_lobby_screens(const ScreenOpening& opening, bool ranked, bool after_live_game);
// The result of a finished online match and each player's choice of what comes next, or the
// lobby's notice of a failed match and then the lobby's screens.
void run_post_match(const ScreenOpening& opening);

// The game's popup of that kind (8 Settings, 7 Extra) and its cursor (0 to 3), read through
// the title menu's screen record; -1 when it is not showing (or the pad routine or a battle runs).
int settings_popup_choice(kelprun::Runtime& runtime, int kind);

// Once a frame from the present: the screens that are due, in their order. False when the
// window was closed meanwhile (the present returns at once).
bool open_host_screens(const ScreenOpening& opening);

// The present's screens: open_host_screens, and the close prompt when Escape asked for it.
void install_present_screens();

}  // namespace talvok
