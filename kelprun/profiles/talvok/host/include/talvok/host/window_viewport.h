#pragma once
#include <iosfwd>

#include "talvok/platform/host_window.h"

namespace talvok {

inline constexpr int kPictureWidth = 480;
inline constexpr int kPictureHeight = 272;

// Where the 480x272 picture goes: the whole scaled client area of a framed window; in full
// screen the largest 480:272 rectangle of the client area, to the nearest pixel, centred.
platform::WindowRect picture_viewport(int window_scale, bool fullscreen, platform::WindowSize client);

// The window scale of a TALVOK_WINDOW_SCALE value: 1 below 2, and at most the largest scale
// whose window fits the display's usable area (logged when it cuts the value down).
int bounded_window_scale(int requested, platform::WindowSize usable, std::ostream& log);

}  // namespace talvok
