#pragma once
#include <iosfwd>

// The developer's camera keys, the free-camera switch and its settings file.
namespace talvok {

// The developer settings file (when its path is set) rewritten with the free camera switch:
// "freecam=" and 1 or 0.
void write_dev_settings(std::ostream& log);

// Flips the free camera, counts the switch, refreshes the window title and writes the file.
void switch_free_camera(std::ostream& log);

// Once a presented frame in developer mode: a new F4 press, or F4 at the head of the menu
// script's key queue (taken from it), switches the free camera; M with 5 (or the controller's
// chord) switches the follow camera, R3 puts it back behind its fighter, M with 9 or 0 changes
// its smoothing.
void follow_camera_keys(std::ostream& log);

// While the free camera is on: H/F, Y/R and T/G move it right, up and forward, the arrows turn
// it, four times as far with Shift; a frame that moves it is counted.
void free_camera_keys();

}  // namespace talvok
