// The object slot table: the battle's twelve objects by slot, slots 0 and 1 the sides and
// 2 and 3 their tag partners; the four team lists; and the lookups the camera makes over them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kObjectSlots = 12 };

struct ObjectSlot {
  uint8_t in_use;
  uint8_t pad_1[3];
  FighterObject* object;
};
static_assert(sizeof(ObjectSlot) == 8);

// The table at its fixed guest address.
ObjectSlot* ChrSlotTable(void);
// The object in a slot in use; null for an empty slot or one outside 0-11.
FighterObject* ChrGetBySlot(int32_t slot);
// The fighter's current opponent (+11372); null for null.
FighterObject* ChrGetTarget(const FighterObject* fighter);
// The first object in slot order whose player index is `player`; null for a negative one.
FighterObject* ChrGetByPlayer(int32_t player);
// Scanning slots 0-11 up to the first empty one: the target of the first object of `player`
// that has one; null otherwise.
FighterObject* ChrGetTargetOfPlayer(int32_t player);
// The main fighter that owns a companion object (+11356); null for null and main fighters.
FighterObject* ChrGetOwner(const FighterObject* object);
// Whether the object's action is neither of the two out-of-play actions (false for null).
int ChrInPlay(const FighterObject* object);
// The partner slot of slots 0-3 (2, 3, 0, 1); -1 for another slot.
int32_t ChrPairSlot(int32_t slot);
// For slots 0 and 1: the partner's object when the slot's object is a pair member (+24 bits
// 0x60000000), else null; for the others the object in the partner slot.
FighterObject* ChrGetActiveInPair(int32_t slot);
// The object in side s's leader slot (s taken modulo 2); null for a negative side.
FighterObject* ChrGetSideLeader(int32_t side);
int32_t ChrIsSideLeader(const FighterObject* fighter);
// From the first companion in the fighter's chain, `n` further chain links on; null when the
// chain ends first or for a null fighter.
FighterObject* ChrGetTeamMember(const FighterObject* fighter, int32_t n);
FighterObject* ChrFindMarkedStub(void);

// The leader slot of each side and the partner slots, at their fixed addresses.
extern int32_t ChrSideLeaders[2];
extern int32_t ChrPairSlots[4];
// Fills the partner slots (the game's tables' start-up).
void ChrPairSlotsInit(void);

enum { kTeamLists = 4 };

// A team list's node: the object, the companion chain's links and the team list's links.
struct TeamListNode {
  FighterObject* object;
  TeamListNode* chain_previous;
  TeamListNode* chain_next;
  TeamListNode* next;
  TeamListNode* previous;
};
static_assert(sizeof(TeamListNode) == 20);

// The object of team list `team`'s first node; null for a team outside 0-3, a missing head or
// an empty list.
FighterObject* ChrGetTeamFirst(int32_t team);
// The first node of team list `team` (the head keeps its link at the node's `next`); the list
// goes on by `next` to null. Null as ChrGetTeamFirst.
TeamListNode* ChrTeamFirstNode(int32_t team);

SDK_EXTERN_C_END
