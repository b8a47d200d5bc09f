#pragma once
#include <iosfwd>

// The switches of the window the user flips while the game runs: the alternate art and the
// title that shows the developer and training states.
namespace talvok {

// Counts the switch and says it: "[host] art: alternate" or "original" with the GPU frame.
void set_alt_art(bool on, std::ostream& log);
bool alt_art_on();

// Hands the current switches on to the renderer and the overlay, restarts pacing and sets the
// window's title: the base title, then "  [dev" (": free camera") "]" in developer mode.
void refresh_window_title();

}  // namespace talvok
