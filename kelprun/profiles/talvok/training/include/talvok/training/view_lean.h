#pragma once
#include "kelprun/types.h"
#include "talvok/training/camera_math.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

struct ViewLean;

// The object slot of this copy's one fighter in an online battle royale from its slot mask (1,
// 2, 4 or 8); -1 for any other mask.
int lean_slot_of_mask(kelprun::u32 mask);

// Once a frame while the lean is requested: the game's view leans toward the slot's fighter,
// 10 % of the way to its target each frame, by moving the view's translation x and y off the
// uploaded ones. A new slot starts from no lean and logs once.
void battle_royale_view_lean(const kelprun::GuestMemory& memory, ViewLean& lean, int slot, const ViewMatrix& raw_view,
                             const Projection& projection, bool cinematic, kelprun::u64 frame, ViewMatrix& game_view);

}  // namespace talvok
