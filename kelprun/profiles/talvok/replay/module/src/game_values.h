#pragma once
#include "kelprun/types.h"
#include "talvok/replay_format/replay_data.h"

namespace kelprun {
class GuestMemory;
}

// What a recording takes from the game: the set-up memory, the fighters' set-up, the winner.
namespace talvok {

struct ObjectSlotWords {
  bool in_use = false;
  kelprun::u32 fighter = 0;
};
ObjectSlotWords replay_object_slot(const kelprun::GuestMemory& memory, kelprun::u32 slot);

void capture_memory_line(const kelprun::GuestMemory& memory, ReplayData& data, kelprun::u32 address,
                         kelprun::u32 count);
// The seven ranges a battle starts from, in file order.
void record_setup_memory(const kelprun::GuestMemory& memory, ReplayData& data);
void record_fighter_setup(const kelprun::GuestMemory& memory, ReplayData& data);
// The fighters' 32-byte blocks at +416 of each slot in use.
void record_fighter_memory(const kelprun::GuestMemory& memory, ReplayData& data);
// The side (or, in an online battle royale, the slot) that won by health now; -1 none.
kelprun::i32 current_winner(const kelprun::GuestMemory& memory);
// The word at `address`, 0 when it is not in memory.
kelprun::u32 guest_word(const kelprun::GuestMemory& memory, kelprun::u32 address);
// Writes a set-up line's words back, skipping every word that is or replaces a RAM pointer.
void restore_words(kelprun::GuestMemory& memory, kelprun::u32 address, const std::string& bytes);
// True when one of the setup ranges holds the whole line.
bool inside_setup_ranges(kelprun::u32 address, std::size_t length);

}  // namespace talvok
