#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// This copy watches a spectated game (the feature hooks), no rollback re-run is on, and
// slots 0 and 1 are both in use.
bool spectated_battle_showing(const kelprun::GuestMemory& memory);

// What the nameplates' answer needs from outside the game's memory.
struct NameplateInputs {
  bool setting_on = true;            // the settings' online nameplates
  bool pad_routine_running = false;  // the game's pad routine ran within the last 2 frames
  kelprun::u64 frame = 0;            // the GPU frame number
};

// The online nameplates show: in an online versus (or a watched game) with both slots in use,
// up to 90 frames after the frame at which the game's pad routine was last seen running. The
// developer HUD preview "online" shows them for any battle. Called once a frame.
bool online_nameplates_visible(const kelprun::GuestMemory& memory, const NameplateInputs& inputs);

// Forgets the frame the pad routine was last seen at (a new run, tests).
void reset_online_view();

}  // namespace talvok
