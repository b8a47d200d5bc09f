// The stage collision system's state: its work tables and record pools once started.
#pragma once

#include "core/base/heap.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct StageCollision {
  uint8_t initialised;
  void* tables;
  ItemPool* objects;  // 64 records of 112 bytes
  ItemPool* parts;    // 16 records of 56 bytes
};

extern StageCollision GameStageCollision;

// Frees the tables and both pools when the system was started.
void StgColTerm(void);

SDK_EXTERN_C_END
