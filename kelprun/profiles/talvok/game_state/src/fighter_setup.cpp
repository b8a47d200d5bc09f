/*
 * Reads and writes the character, colour and control words of player records, reached either by a
 * set-up record's address or by an index into the guest's entry table. Both ways use offsets taken
 * from PlayerEntry, so a change to that layout moves every access. The getters return nothing for
 * a record they cannot read. The index setter drops such a write, while the address setters do not
 * check.
 */
#include "talvok/game_state/fighter_setup.h"

#include <cstddef>

#include "kelprun/guest_memory.h"
#include "shared/player_entry.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::i32;
using kelprun::u32;

constexpr u32 kCharacter = offsetof(PlayerEntry, character);
// The colour lives in the entry's form field.
constexpr u32 kColour = offsetof(PlayerEntry, form);
constexpr u32 kControl = offsetof(PlayerEntry, control);

u32 entry_address(u32 entry) { return TALVOK_GUEST_PLAYER_ENTRIES + entry * sizeof(PlayerEntry); }

bool entry_readable(const kelprun::GuestMemory& memory, u32 entry) {
  return entry < kPlayerEntries && memory.in_range(entry_address(entry), sizeof(PlayerEntry));
}

}  // namespace

std::optional<i32> setup_cpu_flag(const kelprun::GuestMemory& memory, u32 record) {
  if (!memory.in_range(record, kSetupRecordBytes)) return std::nullopt;
  return static_cast<i32>(memory.load32(record + kControl));
}

// Checks no range: the caller must hold a record address that setup_cpu_flag or setup_character
// has accepted.
void set_setup_cpu_flag(kelprun::GuestMemory& memory, u32 record, i32 flag) {
  memory.store32(record + kControl, static_cast<u32>(flag));
}

std::optional<i32> setup_character(const kelprun::GuestMemory& memory, u32 record) {
  if (!memory.in_range(record, kSetupRecordBytes)) return std::nullopt;
  return static_cast<i32>(memory.load32(record + kCharacter));
}

void set_setup_colour(kelprun::GuestMemory& memory, u32 record, u32 colour) {
  memory.store32(record + kColour, colour);
}

std::optional<i32> entry_character(const kelprun::GuestMemory& memory, u32 entry) {
  if (!entry_readable(memory, entry)) return std::nullopt;
  return static_cast<i32>(memory.load32(entry_address(entry) + kCharacter));
}

std::optional<u32> entry_colour(const kelprun::GuestMemory& memory, u32 entry) {
  if (!entry_readable(memory, entry)) return std::nullopt;
  return memory.load32(entry_address(entry) + kColour);
}

void set_entry_colour(kelprun::GuestMemory& memory, u32 entry, u32 colour) {
  if (entry_readable(memory, entry)) memory.store32(entry_address(entry) + kColour, colour);
}

std::optional<u32> character_colour_count(const kelprun::GuestMemory& memory, i32 character) {
  const u32 address = TALVOK_GUEST_CHAR_COSTUME_COUNTS + 4 * static_cast<u32>(character);
  // The number is the index itself, so character 1 reads the word at +4. A negative number wraps
  // in the address above, but is refused here before the read.
  if (character < 1 || character > 96 || !memory.in_range(address, 4)) return std::nullopt;
  return memory.load32(address);
}

}  // namespace talvok
