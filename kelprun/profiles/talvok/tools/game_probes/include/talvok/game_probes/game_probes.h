#pragma once

namespace talvok {

// Registers the run loop's probes of the game's heap, request allocator, world stream and file
// objects at the game's addresses (the guest address map), replacing any registered before.
void install_game_probes();

// The file-object probe's last-seen values live for the process; tests reset them.
void reset_file_object_probe();

}  // namespace talvok
