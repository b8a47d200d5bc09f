// The effect system's state and its part of the frame: the effect draw passes.
#pragma once

#include <stdint.h>

#include "core/base/heap.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct EffectSystem {
  uint8_t started;
  void* manager;  // the manager task's work
  ItemPool* pool;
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

// Message 0x400000 to task lists 18, 19 and 21, then the display's frame buffer.
void EftDrawPasses(void);
// Ends the manager task and frees the pool when the system was started.
void EftSystemTerm(void);

SDK_EXTERN_C_END
