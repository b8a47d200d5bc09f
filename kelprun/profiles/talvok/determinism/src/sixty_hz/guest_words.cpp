/*
 * Finds the fighter objects through the guest's slot table, singly or all four with one pointer
 * lookup. Both ways give nothing for a slot that is not in use or whose object fails the RAM test.
 */
#include "sixty_hz/guest_words.h"

#include <cstring>

#include "talvok/game_state/game_state.h"
#include "talvok_guest_addresses.h"

namespace talvok {

std::optional<kelprun::u32> counting_fighter(const kelprun::GuestMemory& memory, kelprun::u32 slot) {
  const ObjectSlot entry = object_slot(memory, slot);
  if (!entry.in_use || !fighter_object_in_ram(entry.object)) return std::nullopt;
  return entry.object;
}

std::array<std::optional<kelprun::u32>, 4> counting_fighters(const kelprun::GuestMemory& memory) {
  std::array<std::optional<kelprun::u32>, 4> out;
  // One lookup covers all four 8-byte entries, 32 bytes; if it fails, every slot is empty.
  const kelprun::u8* table = memory.host_pointer(TALVOK_GUEST_OBJECT_SLOT_TABLE, 8 * out.size());
  if (table == nullptr) return out;
  for (std::size_t slot = 0; slot < out.size(); ++slot) {
    kelprun::u32 entry[2];
    std::memcpy(entry, table + 8 * slot, sizeof entry);  // guest words are little-endian, as the host's
    // The first word is 1 for a slot in use, the second its object's address; slot 2 starts at
    // byte 16.
    if (entry[0] == 1 && fighter_object_in_ram(entry[1])) out[slot] = entry[1];
  }
  return out;
}

}  // namespace talvok
