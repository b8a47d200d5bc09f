#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

struct AiBrain;
struct SmartAiState;

// (Re)reads the ghost folder.
void load_ghosts(SmartAiState& s);

// Queues a ghost that began at about this distance (any ghost when none did), converted to the
// tick rate; false when no ghost is loaded.
bool play_ghost(SmartAiState& s, AiBrain& brain, float distance);

// The recorder: start (or start over), one tick of the player's fighter, and the save.
void start_ghost_recording(SmartAiState& s);
void record_ghost_tick(SmartAiState& s, const kelprun::GuestMemory& memory, kelprun::u32 slot, kelprun::u32 fighter);
void save_ghost(SmartAiState& s);
// The frame end's part: the battle's end and the timed recording.
void ghost_frame_step(SmartAiState& s, const kelprun::GuestMemory& memory, kelprun::u64 frame);

}  // namespace talvok
