// A computer fighter's awareness record: its lists of allies, enemies and threats, one entry
// per object slot, and the threat counters; and the move table that says how far each move
// of a character reaches.
#pragma once

#include <stdint.h>

#include "fighters/cpu/cpu_state.h"
#include "script/seq_records.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

struct Node;

enum { kCpuAwarenessLists = 14, kCpuAwarenessEntries = 12 };

struct CpuAwarenessEntry {
  uint32_t object;
  uint32_t word;
  SdkVec3 direction;  // from the fighter to the object on the ground plane
  float distance;
};
static_assert(sizeof(CpuAwarenessEntry) == 24);

struct CpuAwareness {
  Node* lists[kCpuAwarenessLists];
  CpuAwarenessEntry entries[kCpuAwarenessEntries];
  int32_t threat_hold;
  int32_t threat_cooldown;
};
static_assert(sizeof(CpuAwareness) == 352);
static_assert(__builtin_offsetof(CpuAwareness, entries) == 56);
static_assert(__builtin_offsetof(CpuAwareness, threat_hold) == 344);

// A new record for the fighter (an old one and its nodes given back first), filled from the
// object table and the team lists; null when the heap is full.
CpuAwareness* CpuAwarenessCreate(FighterObject* fighter);
void CpuAwarenessUpdate(FighterObject* fighter);
// In team battles, the update of every object of the team lists.
void CpuAwarenessUpdateAll(void);
// Returns the nodes of all fourteen lists to the node pool, the record to the main heap and
// clears the fighter's word (+11120); nothing without a record.
void CpuAwarenessDestroy(FighterObject* fighter);

// The fighter's entry distance to the object (0.0 without a record); registers 21 = 1 and
// 19 = the distance, 21 = 0 when either is null.
float CpuAwarenessDistance(FighterObject* fighter, const FighterObject* object, SeqThread* thread);
// Lists 0-13: the object nearest to / farthest from the fighter, or the number of nodes;
// null or 0 for another list or without a record.
FighterObject* CpuListNearest(FighterObject* fighter, int32_t list, SeqThread* thread);
FighterObject* CpuListFarthest(FighterObject* fighter, int32_t list, SeqThread* thread);
int32_t CpuListCount(FighterObject* fighter, int32_t list, SeqThread* thread);

void CpuSetMoveTable(FighterObject* fighter, const CpuMoveEntry* table);
// The entry of action a (128-175) of the fighter's move table; null outside or without one.
const CpuMoveEntry* CpuMoveEntryOf(const FighterObject* fighter, int32_t action);
// Word 0, 1, 3 or 4 (field 0, 1, 3, 4) of the action's entry, 0 without one.
int32_t CpuMoveWord(FighterObject* fighter, int32_t action, int32_t field, SeqThread* thread);
float CpuMoveReach(FighterObject* fighter, int32_t action, SeqThread* thread);
// Of actions 128, 144, 129, 145, 130, 146: the index of the one that reaches the other (the
// fastest when several do); -1 none.
int32_t CpuBestOfSix(FighterObject* fighter, const FighterObject* other, SeqThread* thread);
// 0, 2, 1 or 3 for the first of actions 256, 257, 272, 273 that punishes the other's move in
// time and reach; -1 none.
int32_t CpuPunishClass(FighterObject* fighter, const FighterObject* other, SeqThread* thread);
int32_t CpuThreatHold(FighterObject* fighter, SeqThread* thread);
int32_t CpuThreatCheck(FighterObject* fighter, SeqThread* thread);
int32_t CpuThreatCheckHold(FighterObject* fighter, SeqThread* thread);

SDK_EXTERN_C_END
