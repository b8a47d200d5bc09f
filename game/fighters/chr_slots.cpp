// The object slot table's lookups, the partner and side-leader slots and the team chains.
#include "fighters/chr_slots.h"

#include "core/base/pin.h"
#include "fighters/chr_tables.h"

GAME_PIN(SIDE_LEADERS) int32_t ChrSideLeaders[2];
GAME_PIN(CHR_PAIR_SLOTS) int32_t ChrPairSlots[4];

namespace {

constexpr int32_t kActionDown = 19, kActionGone = 388;
constexpr uint32_t kPairMember = 0x60000000;

// The objects store their links as 32-bit addresses, widened here before the cast; 0 becomes null.
FighterObject* as_object(uint32_t address) { return reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(address)); }
const TeamListNode* as_node(uint32_t address) { return reinterpret_cast<const TeamListNode*>(static_cast<uintptr_t>(address)); }

}  // namespace

extern "C" {

ObjectSlot* ChrSlotTable(void) { return ObjectSlotTable; }

FighterObject* ChrGetBySlot(int32_t slot) {
  if (slot < 0 || slot >= kObjectSlots) return nullptr;
  const ObjectSlot& entry = ObjectSlotTable[slot];
  // in_use decides, not the pointer: a slot out of use answers null even if its object pointer is
  // still set.
  return entry.in_use != 0 ? entry.object : nullptr;
}

FighterObject* ChrGetByPlayer(int32_t player) {
  if (player < 0) return nullptr;
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    // Empty slots are passed over, so a player is found behind a gap in the table.
    FighterObject* object = ChrGetBySlot(slot);
    if (object != nullptr && object->player == player) return object;
  }
  return nullptr;
}

FighterObject* ChrGetTargetOfPlayer(int32_t player) {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    const ObjectSlot& entry = ObjectSlotTable[slot];
    // An empty slot ends this search, unlike ChrGetByPlayer: with slot 1 empty, an object in slot
    // 2 is not reached.
    if (entry.in_use == 0) return nullptr;
    const FighterObject* object = entry.object;
    if (object != nullptr && object->player == player && object->target != 0) return as_object(object->target);
  }
  return nullptr;
}

FighterObject* ChrGetTarget(const FighterObject* fighter) {
  return fighter != nullptr ? as_object(fighter->target) : nullptr;
}

TeamListNode* ChrTeamFirstNode(int32_t team) {
  if (team < 0 || team >= kTeamLists) return nullptr;
  const TeamListNode* head = GameTeamHeads.heads[team];
  // The head is no member of its list; the first member hangs on its next link.
  return head != nullptr ? head->next : nullptr;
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

void ChrPairSlotsInit(void) {
  // Flipping bit 1 pairs 0 with 2 and 1 with 3, in both directions.
  for (int32_t slot = 0; slot < 4; ++slot) ChrPairSlots[slot] = slot ^ 2;
}

int32_t ChrPairSlot(int32_t slot) { return slot >= 0 && slot < 4 ? ChrPairSlots[slot] : -1; }

FighterObject* ChrGetActiveInPair(int32_t slot) {
  // Only slots below 2 need the pair bits. A slot above 3 has the partner slot -1, which
  // ChrGetBySlot turns into null.
  if (slot < 2) {
    const FighterObject* object = ChrGetBySlot(slot);
    if (object == nullptr || (object->attach_flags & kPairMember) == 0) return nullptr;
  }
  return ChrGetBySlot(ChrPairSlot(slot));
}

FighterObject* ChrGetSideLeader(int32_t side) {
  // The remainder keeps its sign: side 3 uses index 1, while side -1 gives -1 and is not looked
  // up.
  const int32_t index = side % 2;
  return index >= 0 ? ChrGetBySlot(ChrSideLeaders[index]) : nullptr;
}

int32_t ChrIsSideLeader(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  const int32_t index = fighter->player % 2;
  // Leadership goes by slot, so of two fighters on a side only the one in the stored slot answers
  // 1.
  return index >= 0 && fighter->slot == ChrSideLeaders[index] ? 1 : 0;
}

FighterObject* ChrGetTeamMember(const FighterObject* fighter, int32_t n) {
  if (fighter == nullptr || fighter->team_node == 0) return nullptr;
  // Starts at the link after the fighter's own node, so n = 0 is the next object in the chain and
  // never the fighter's own node; callers can count n up until null.
  const TeamListNode* node = as_node(fighter->team_node)->chain_next;
  for (int32_t i = 0; i < n && node != nullptr; ++i) node = node->chain_next;
  return node != nullptr ? node->object : nullptr;
}

FighterObject* ChrFindMarkedStub(void) { return nullptr; }

}  // extern "C"
