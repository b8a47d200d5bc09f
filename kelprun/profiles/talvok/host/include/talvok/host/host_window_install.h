#pragma once

namespace talvok {

// Puts the open host window behind the renderer's window calls: the frame end's pictures go
// to host_present, paced on the guest's virtual time. Nothing without a window.
void install_host_window();

}  // namespace talvok
