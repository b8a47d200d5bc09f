#include "sixty_hz/guest_words.h"

#include "talvok/game_state/game_state.h"

namespace talvok {

std::optional<kelprun::u32> counting_fighter(const kelprun::GuestMemory& memory, kelprun::u32 slot) {
  const ObjectSlot entry = object_slot(memory, slot);
  if (!entry.in_use || !fighter_object_in_ram(entry.object)) return std::nullopt;
  return entry.object;
}

}  // namespace talvok
