#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// An object slot's entry: the slot table's in-use word and object pointer.
struct ObjectSlot {
  bool in_use = false;  // the in-use word is 1
  kelprun::u32 object = 0;
};

// The slot's entry; not in use when the entry is not in memory.
ObjectSlot object_slot(const kelprun::GuestMemory& memory, kelprun::u32 slot);

// The object slot of a side's fighter in play: the side's own slot or its tag partner's
// (side + 2), the first whose object is in use and in play; the side itself when none is (and
// for sides of 4 or more).
kelprun::u32 side_active_slot(const kelprun::GuestMemory& memory, kelprun::u32 side);

// A training battle runs: the game mode is training and slot 0 is in use.
bool training_battle_active(const kelprun::GuestMemory& memory);

struct FighterPosition {
  float x = 0, y = 0, z = 0;
  float facing = 0;  // radians
};

// The position and facing of the slot's fighter; false when the slot is not in use, its
// object lies outside RAM, or a coordinate is not finite or beyond 10000 in magnitude.
bool fighter_position(const kelprun::GuestMemory& memory, kelprun::u32 slot, FighterPosition& out);

}  // namespace talvok
