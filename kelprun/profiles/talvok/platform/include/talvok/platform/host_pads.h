#pragma once

// The controller library with this machine's devices: hidapi's HID devices and SDL's game
// controllers. Both on the main thread.
namespace talvok {

class SdlControllers;

// Starts the library once (it may stay off: TALVOK_NATIVE_PADS=0, Steam Input).
void start_host_pads();
// Stops its reader thread and lets the devices go; the host's shutdown calls it, before
// static objects are destroyed.
void stop_host_pads();
// The game controllers, for the window's frame to refresh; null before start_host_pads.
SdlControllers* host_game_controllers();

}  // namespace talvok
