// The object slot table at its fixed place and the lookups over it.
#include "fighters/chr_slots.h"

#include "talvok_guest_addresses.h"

namespace {

constexpr int32_t kActionDown = 19, kActionGone = 388;

FighterObject* as_object(uint32_t address) { return reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(address)); }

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

FighterObject* ChrGetTargetOfPlayer(int32_t player) {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const ObjectSlot& entry = ChrSlotTable()[slot];
    if (entry.in_use == 0) return nullptr;
    const FighterObject* object = entry.object;
    if (object != nullptr && object->player == player && object->target != 0) return as_object(object->target);
  }
  return nullptr;
}

TeamListNode* ChrTeamFirstNode(int32_t team) {
  if (team < 0 || team >= kTeamLists) return nullptr;
  const uint32_t head = reinterpret_cast<const uint32_t*>(static_cast<uintptr_t>(TALVOK_GUEST_TEAM_LIST_HEADS))[team];
  if (head == 0) return nullptr;
  return reinterpret_cast<const TeamListNode*>(static_cast<uintptr_t>(head))->next;
}

FighterObject* ChrGetTeamFirst(int32_t team) {
  const TeamListNode* node = ChrTeamFirstNode(team);
  return node != nullptr ? node->object : nullptr;
}

FighterObject* ChrGetOwner(const FighterObject* object) {
  return object != nullptr && object->owner != 0 ? as_object(object->owner) : nullptr;
}

int ChrInPlay(const FighterObject* object) {
  return object != nullptr && object->action != kActionDown && object->action != kActionGone;
}

}  // extern "C"
