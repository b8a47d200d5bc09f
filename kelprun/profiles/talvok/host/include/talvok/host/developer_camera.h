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

// While the free camera (or the model viewer's) is on: H/F, Y/R and T/G move it right, up and forward, the arrows turn
// it, four times as far with Shift; a frame that moves it is counted.
void free_camera_keys();

// Every frame, while the follow camera is on and its controls are: the d-pad and the stick
// turned from the screen's directions into the camera's. While the training tools hold the game
// paused, or the camera gives no turn, they pass unchanged. Any input is noted for the
// developer's position log.
void camera_relative_input();

}  // namespace talvok
