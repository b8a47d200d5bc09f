#pragma once

namespace talvok::platform {

// Whether a Shift key is down at this moment on the X display that DISPLAY names, read from
// the server's keymap (the window system knows keys only of its own focused window, and the
// start-up asks before any window exists). False without an X display (on Wayland alone the
// setup screen is asked for with --setup-iso).
bool shift_key_held();

}  // namespace talvok::platform
