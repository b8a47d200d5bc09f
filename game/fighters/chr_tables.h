// The tables every fighter object is found through: the twelve-slot table, the four team
// lists with their head blocks and the tables-ready byte, the per-player heap bookkeeping,
// and their set-up and reset (script group 70, sub-commands 0 and 1).
#pragma once

#include <stdint.h>

#include "fighters/chr_slots.h"
#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The team lists' heads and the ready byte behind them, at their fixed address.
struct ChrTeamHeads {
  TeamListNode* heads[kTeamLists];  // each a block of a fighter object's size; only +12 and +16 used
  uint8_t ready;
  uint8_t pad_17[3];
};
static_assert(sizeof(ChrTeamHeads) == 20);

extern ObjectSlot ObjectSlotTable[kObjectSlots];
extern ChrTeamHeads GameTeamHeads;
// The main heap's largest free block in KiB before and after each player's creation.
extern int32_t ChrHeapBefore[4];
extern int32_t ChrHeapAfter[4];

// Counters cleared, a head block per team (stops the game without the memory), the slot
// table cleared, ready.
void ChrTablesInit(void);
// Counters cleared, every team list unlinked and its head freed, the slot table cleared.
void ChrTablesReset(void);
int32_t ChrTablesReady(void);

// The first free slot takes the object and the object its slot number; 0 when every slot is
// in use (the object keeps slot word 0 then).
int32_t ChrSlotRegister(FighterObject* object);
void ChrSlotRelease(FighterObject* object);
// A node at the end of list `team` (0-3); 0 for another team, missing tables or no memory.
int32_t ChrTeamLink(FighterObject* object, int32_t team);
// Takes a node out of its list (its block stays); the node that followed it.
TeamListNode* ChrTeamUnlink(TeamListNode* node);
// Takes the object's node out of its list and returns it to the main heap.
void ChrTeamRemove(FighterObject* object);
// Unlinks every node of list `team` and returns their blocks to the main heap.
void ChrTeamUnlinkAll(int32_t team);

SDK_EXTERN_C_END
