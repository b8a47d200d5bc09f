// The shot system's fixed records: the pool of shot records, the id slots, the last shot
// created, the set-up flag, the search cursor, the task pool, the per-slot scratch blocks
// of spawns that take their offsets from package data and the fighters' shot sources.
#pragma once

#include "battle/shots/shot_object.h"
#include "core/base/heap.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kShotRecords = 90, kShotIdBase = 1000, kShotSlots = 12, kShotSourcesPerFighter = 8 };

// A shot source a fighter's script names: the definition in package data, and the parameter
// record and kind block built from it.
struct ShotSource {
  ShotSpawnRecord* record;
  ShotParams definition;
  ShotKindParams parameters;
};
static_assert(sizeof(ShotSource) == 4 + kShotParamsBytes + kShotKindParamsBytes);

struct ShotSystem {
  ItemPool* pool;               // null when not set up
  int32_t ids[kShotPoolSize];   // -1 free, else 1000 + slot
  ShotObject* last_created;
  uint8_t started;              // 1 while the pools exist
  uint8_t pad[3];
  ShotListNode* cursor;         // where the search by kind stopped
};
static_assert(sizeof(ShotSystem) == 416);

extern ShotSystem GameShots;
extern ItemPool* ShotTaskPool;
extern ShotParams ShotScratchParams[kShotSlots];
extern ShotKindParams ShotScratchKinds[kShotSlots];
// Two words per slot beside the scratch blocks; the scripts' row-table loads clear both.
extern int32_t ShotScratchFromTable[2][kShotSlots];
// Per object slot the eight shot sources of its fighter: a main-heap block made when its
// script names its first source (null before), freed with the shot system.
extern ShotSource* ShotSources[kShotSlots];

// Makes both pools the first time; every time frees all ids and forgets the last shot.
void ShotPoolInit(void);
// Frees both pools when they exist (their live shots ended first, out of their owners' lists,
// and their tasks out of the task ring) and the slots' shot sources; the last-created shot is
// forgotten.
void ShotResetAll(void);
// The slot's eight sources, made (zeroed) the first time; null when the heap cannot hold them.
ShotSource* ShotSourcesOf(int32_t slot);

// The lowest free slot's id (1000 + slot), -1 when all are used.
int32_t ShotIdTake(void);
// Frees every slot holding the id.
void ShotIdRelease(int32_t id);
void ShotIdsReset(void);

SDK_EXTERN_C_END
