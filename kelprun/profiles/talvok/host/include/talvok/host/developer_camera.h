#pragma once
#include <iosfwd>

// The developer's free-camera switch and its settings file.
namespace talvok {

// The developer settings file (when its path is set) rewritten with the free camera switch:
// "freecam=" and 1 or 0.
void write_dev_settings(std::ostream& log);

// Flips the free camera, counts the switch, refreshes the window title and writes the file.
void switch_free_camera(std::ostream& log);

// Once a presented frame in developer mode: a new F4 press, or F4 at the head of the menu
// script's key queue (taken from it), switches the free camera.
void follow_camera_keys(std::ostream& log);

}  // namespace talvok
