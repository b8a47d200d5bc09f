#pragma once
#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

namespace talvok {

// The object slot table's first four slots are in memory.
bool ai_slot_table_readable(const kelprun::GuestMemory& memory);
// The slot's in-use word is 1.
bool ai_slot_in_use(const kelprun::GuestMemory& memory, kelprun::u32 slot);
// A slot's entry when its in-use word is 1; 0 otherwise.
kelprun::u32 ai_slot_fighter(const kelprun::GuestMemory& memory, kelprun::u32 slot);

// The fighter the brain of `slot` fights: the nearest in play on the other side, else the
// nearest of any other slot; 0 when none.
kelprun::u32 nearest_opponent(const kelprun::GuestMemory& memory, kelprun::u32 slot, kelprun::u32 fighter);

// The tag partner off the field and able to come in, with its health ratio; 0 when none.
kelprun::u32 tag_partner_ready(const kelprun::GuestMemory& memory, kelprun::u32 slot, float& ratio);

}  // namespace talvok
