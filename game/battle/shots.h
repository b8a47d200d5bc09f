// The shot pools: records of the shots fighters fire and the tasks that move them.
#pragma once

#include "core/base/heap.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ShotSystem {
  uint8_t started;  // the pools exist
  ItemPool* shots;
  ItemPool* tasks;
  void* last_created;
};

extern ShotSystem GameShots;

// Frees both pools when they exist; the last-created shot is forgotten.
void ShotResetAll(void);

SDK_EXTERN_C_END
