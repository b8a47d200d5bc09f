// The object slot table at its fixed place and the lookups over it.
#include "fighters/chr_slots.h"

#include "talvok_guest_addresses.h"

namespace {

constexpr int32_t kActionDown = 19, kActionGone = 388;

}  // namespace

extern "C" {

ObjectSlot* ChrSlotTable(void) { return reinterpret_cast<ObjectSlot*>(static_cast<uintptr_t>(TALVOK_GUEST_OBJECT_SLOT_TABLE)); }

FighterObject* ChrSlotObject(int32_t slot) {
  if (slot < 0 || slot >= kObjectSlots) return nullptr;
  const ObjectSlot& entry = ChrSlotTable()[slot];
  return entry.in_use != 0 ? entry.object : nullptr;
}

FighterObject* ChrGetByPlayer(int32_t player) {
  if (player < 0) return nullptr;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* object = ChrSlotObject(slot);
    if (object != nullptr && object->player == player) return object;
  }
  return nullptr;
}

int ChrInPlay(const FighterObject* object) {
  return object != nullptr && object->action != kActionDown && object->action != kActionGone;
}

}  // extern "C"
