// The effect system's state and its start and stop: the fixed pools every effect takes its
// records from, the listener slots, the resource sets and the id set; and its part of the
// frame, the effect draw passes.
#pragma once

#include <stdint.h>

#include "core/base/heap.h"
#include "effects/system/eft_listeners.h"
#include "effects/system/eft_res_sets.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kEftPools = 30, kEftIds = 12 };

// The pools' places in the table, by the kind whose records they hold.
enum EftPoolIndex {
  kEftPoolScripts = 0,
  kEftPoolTint = 1,
  kEftPoolRingBand = 2,
  kEftPoolRing = 3,
  kEftPoolStreak = 4,
  kEftPoolSwing = 5,
  kEftPoolLightning = 6,
  kEftPoolStrands = 7,
  kEftPoolTrail = 8,
  kEftPoolTether = 9,
  kEftPoolSplineBand = 10,
  kEftPoolRipple = 11,
  kEftPoolScreenWave = 12,
  kEftPoolEmitTrail = 13,
  kEftPoolBeam = 14,
  kEftPoolWeaponTrail = 15,
  kEftPoolShatter = 16,
  kEftPoolBoltPoints = 17,
  kEftPoolScriptThreads = 18,
  kEftPoolScriptBindings = 19,
  kEftPoolScriptParts = 20,
  kEftPoolScriptChannels = 21,
  kEftPoolRingItems = 22,
  kEftPoolSwingEdges = 23,
  kEftPoolBolts = 24,
  kEftPoolStrandRecords = 25,
  kEftPoolShards = 26,
  kEftPoolSplineNodes = 27,
  kEftPoolScriptMatrices = 28,
  kEftPoolShockRing = 29,
};

struct EffectSystem {
  uint8_t started;
  ItemPool* pools[kEftPools];  // null while not made
  void* manager;               // the manager task's work
  ItemPool* trail_pool;
  int32_t time_scale_tasks;
  EftListenerSlot listeners[kEftListenerSlots];
  EftResourceSet res_sets[kEftResourceSets];
  int32_t ids[kEftIds];  // -1 free; the script command group's
};

// The frame buffer seen by the last effect pass.
struct EffectFrameBuffer {
  uint32_t address;
  int32_t width;
  int32_t format;
};
static_assert(sizeof(EffectFrameBuffer) == 12);

extern EffectSystem GameEffects;
extern EffectFrameBuffer GameEffectFrameBuffer;

// Once until the stop: the pools, both seeds 0, the particle system and its manager task,
// the resource sets and listener slots cleared and the id set free.
void EftSystemInit(void);
// Ends the manager task, frees every pool and clears the listener slots, when started.
void EftSystemTerm(void);
// Each pool of the table whose user's record size is known, from the main heap.
void EftPoolsInit(void);
void EftPoolsTerm(void);
// Message 0x400000 to task lists 18, 19 and 21, then the display's frame buffer.
void EftDrawPasses(void);

SDK_EXTERN_C_END
