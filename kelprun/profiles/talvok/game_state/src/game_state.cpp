/*
 * Reads the state of a battle from guest memory: object slots, the fighter objects they point to,
 * the mode word and the player entries. A side goes through side_active_slot to a slot, then
 * through object_slot to an object whose fields sit at fixed offsets. Nothing is kept between
 * calls, so an object address should be fetched again rather than stored.
 */
#include "talvok/game_state/game_state.h"

#include <bit>
#include <cstddef>
#include <cmath>
#include <cstring>

#include "kelprun/guest_memory.h"
#include "shared/player_entry.h"
#include "talvok_guest_addresses.h"

namespace talvok {
namespace {

using kelprun::u32;

constexpr u32 kPlayState = 544;
constexpr u32 kPosition = 1280;
constexpr u32 kFacing = 1328;
constexpr u32 kTrainingMode = 8;
constexpr u32 kSpiritNow = 652;
constexpr u32 kSpiritShown = 656;
constexpr u32 kRawButtons = 7064;  // the fighter's button word of this frame's input step
constexpr u32 kUserMemory = 0x08800000;
// An object starting here still ends below 0x0A000000.
constexpr u32 kLastObject = 0x0A000000 - kFighterObjectBytes - 1;

bool in_ram_object(u32 address, u32 end_limit) { return address >= kUserMemory && address < end_limit; }

float load_float(const kelprun::GuestMemory& memory, u32 address) {
  return std::bit_cast<float>(memory.load32(address));
}

}  // namespace

ObjectSlot object_slot(const kelprun::GuestMemory& memory, u32 slot) {
  // Read through one host pointer: the hooks around every guest call ask for slots.
  const kelprun::u8* entry = slot < 4 ? memory.host_pointer(TALVOK_GUEST_OBJECT_SLOT_TABLE + 8 * slot, 8) : nullptr;
  if (entry == nullptr) return {};
  u32 words[2];
  std::memcpy(words, entry, sizeof words);
  // Only the exact value 1 counts as in use. The address is returned even for an unused slot, so
  // callers test in_use first.
  return {words[0] == 1, words[1]};
}

// Side 0 has slots 0 and 2, side 1 has slots 1 and 3. The first whose object has a nonzero play
// state wins. If neither has, the side's own number comes back, so the slot returned may still be
// empty.
u32 side_active_slot(const kelprun::GuestMemory& memory, u32 side) {
  if (side >= 4) return side;
  for (const u32 slot : {side, side + 2}) {
    // Side 2 would ask for slot 4, past the end of the table.
    if (slot >= 4) continue;
    const ObjectSlot entry = object_slot(memory, slot);
    if (!entry.in_use || !in_ram_object(entry.object, 0x09FFFA00u)) continue;
    if (!memory.in_range(entry.object + kPlayState, 4)) continue;
    if (memory.load32(entry.object + kPlayState) != 0) return slot;
  }
  return side;
}

bool fighter_object_in_ram(u32 address) { return address >= kUserMemory && address <= kLastObject; }

std::optional<u32> side_fighter_object(const kelprun::GuestMemory& memory, u32 side) {
  const ObjectSlot slot = object_slot(memory, side_active_slot(memory, side));
  if (!slot.in_use || !fighter_object_in_ram(slot.object)) return std::nullopt;
  return slot.object;
}

bool battle_in_progress(const kelprun::GuestMemory& memory) {
  return object_slot(memory, 0).in_use && object_slot(memory, 1).in_use;
}

std::optional<SpiritGauge> spirit_gauge(const kelprun::GuestMemory& memory, u32 object) {
  if (!memory.in_range(object + kSpiritNow, 8)) return std::nullopt;
  return SpiritGauge{load_float(memory, object + kSpiritNow), load_float(memory, object + kSpiritShown)};
}

// Leaves the current value at +652 alone. No range is checked, so the object must be one that
// spirit_gauge could read.
void show_spirit(kelprun::GuestMemory& memory, u32 object, float value) {
  memory.store32(object + kSpiritShown, std::bit_cast<u32>(value));
}

bool training_battle_active(const kelprun::GuestMemory& memory) {
  if (!memory.in_range(TALVOK_GUEST_OBJECT_SLOT_TABLE, 32) || !memory.in_range(TALVOK_GUEST_GAME_MODE_WORD, 4)) {
    return false;
  }
  // Slot 0 alone decides, while battle_in_progress needs slots 0 and 1.
  return memory.load32(TALVOK_GUEST_GAME_MODE_WORD) == kTrainingMode && object_slot(memory, 0).in_use;
}

u32 game_mode_word(const kelprun::GuestMemory& memory) {
  if (!memory.in_range(TALVOK_GUEST_GAME_MODE_WORD, 4)) return 0;
  return memory.load32(TALVOK_GUEST_GAME_MODE_WORD);
}

std::optional<u32> fighter_raw_buttons(const kelprun::GuestMemory& memory, u32 slot) {
  const ObjectSlot entry = object_slot(memory, slot);
  if (!entry.in_use || !memory.in_range(entry.object + kRawButtons, 4)) return std::nullopt;
  return memory.load32(entry.object + kRawButtons);
}

bool player_is_cpu(const kelprun::GuestMemory& memory, u32 entry) {
  const u32 address = TALVOK_GUEST_PLAYER_ENTRIES + entry * sizeof(PlayerEntry) + offsetof(PlayerEntry, control);
  if (entry >= kPlayerEntries || !memory.in_range(address, 4)) return false;
  return memory.load32(address) != 0;
}

bool fighter_position(const kelprun::GuestMemory& memory, u32 slot, FighterPosition& out) {
  const ObjectSlot entry = object_slot(memory, slot);
  // The 52 bytes from +1280 reach to the end of the facing word at +1328.
  if (!entry.in_use || !in_ram_object(entry.object, 0x09FFFA00u) || !memory.in_range(entry.object + kPosition, 52)) {
    return false;
  }
  float* coordinates[] = {&out.x, &out.y, &out.z};
  for (u32 i = 0; i < 3; ++i) {
    const float value = load_float(memory, entry.object + kPosition + 4 * i);
    // Refuses a coordinate that is not finite or lies beyond 10000 either way. Earlier coordinates
    // may already be in out, so it is valid only when this returns true.
    if (!std::isfinite(value) || std::fabs(value) > 10000.0f) return false;
    *coordinates[i] = value;
  }
  // The low 16 bits span a full turn: 0x4000 gives about 1.571 radians, a quarter turn.
  out.facing = static_cast<float>((memory.load32(entry.object + kFacing) & 0xFFFF) * (2 * M_PI / 65536));
  return true;
}

}  // namespace talvok
