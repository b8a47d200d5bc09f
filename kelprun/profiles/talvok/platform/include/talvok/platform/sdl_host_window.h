#pragma once
#include <memory>
#include <string>

#include "talvok/platform/host_window.h"

namespace talvok::platform {

// The host window through SDL: a renderer without vsync and a streaming texture the size of
// the picture. SDL's video starts in `start`, never earlier.
std::unique_ptr<HostWindow> make_sdl_host_window();

// A modal error message with no window to own it; false when it could not be shown.
bool show_error_box_without_window(const std::string& caption, const std::string& text);

}  // namespace talvok::platform
