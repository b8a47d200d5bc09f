#pragma once
#include <optional>

#include "kelprun/types.h"

namespace kelprun {
class GuestMemory;
}

// A fighter's 440-byte setup record as the game's fighter creation receives it, the player
// entries' character and colour, and the characters' colour counts.
namespace talvok {

inline constexpr kelprun::u32 kSetupRecordBytes = 440;

// The record's words; nothing when the whole record is not in memory.
std::optional<kelprun::i32> setup_cpu_flag(const kelprun::GuestMemory& memory, kelprun::u32 record);
void set_setup_cpu_flag(kelprun::GuestMemory& memory, kelprun::u32 record, kelprun::i32 flag);
std::optional<kelprun::i32> setup_character(const kelprun::GuestMemory& memory, kelprun::u32 record);
void set_setup_colour(kelprun::GuestMemory& memory, kelprun::u32 record, kelprun::u32 colour);

// Player entry n's (0-3) character id and colour; nothing where they cannot be read.
std::optional<kelprun::i32> entry_character(const kelprun::GuestMemory& memory, kelprun::u32 entry);
std::optional<kelprun::u32> entry_colour(const kelprun::GuestMemory& memory, kelprun::u32 entry);
void set_entry_colour(kelprun::GuestMemory& memory, kelprun::u32 entry, kelprun::u32 colour);

// The number of colours of character c (1-96); nothing outside 1-96 or where unreadable.
std::optional<kelprun::u32> character_colour_count(const kelprun::GuestMemory& memory, kelprun::i32 character);

}  // namespace talvok
