// The emitters' live list and where the emission walk stands, shared by the pool and the
// emission step so that emitters made or freed during a walk keep it valid.
#pragma once

#include "effects/particles/eft_emitter.h"

struct EftEmitterWalk {
  EftpsEmitter* live;     // the live list's head
  EftpsEmitter* current;  // the emitter being emitted, or null
  EftpsEmitter* next;     // where the walk goes on
};

extern EftEmitterWalk GameEftEmitterWalk;

// Where a box emitter keeps its face mode and axes among its shape parameters (A, B, C at 1-3).
enum EftBoxShape { kBoxFaceMode = 0, kBoxAxisX = 4, kBoxAxisY = 7, kBoxAxisZ = 10 };
