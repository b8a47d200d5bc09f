// A computer fighter's awareness record: its lists of allies, enemies and threats, one entry
// per object slot, and the threat counters.
#pragma once

#include <stdint.h>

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

// Returns the nodes of all fourteen lists to the node pool, the record to the main heap and
// clears the fighter's word (+11120); nothing without a record.
void CpuAwarenessDestroy(FighterObject* fighter);

SDK_EXTERN_C_END
