// The cache of GU render states that the shadows, the model draws and the 2D draws share:
// a setter records a state's pending words and its dirty bit and issues it at once; the
// flush issues every dirty state again after a batch that may have changed the GU itself.
// Its words are the tail of the system work block.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum RendWord : uint32_t {
  kRendFrontFace = 0, kRendShadeWord = 1, kRendAlpha = 2, kRendDepthFunc = 5, kRendBlend = 6,
  kRendTexFilter = 11, kRendTexFunc = 13, kRendTexWrap = 15, kRendPatch = 17, kRendWords = 19,
};

enum RendDirty : uint32_t {
  kRendFrontFaceDirty = 0x1, kRendShadeDirty = 0x2, kRendAlphaDirty = 0x4, kRendDepthDirty = 0x8,
  kRendBlendDirty = 0x10, kRendFilterDirty = 0x20, kRendTexFuncDirty = 0x40, kRendWrapDirty = 0x80,
  kRendPatchDirty = 0x100,
};

// The frame begin's render state as committed and pending, the GU's enabled states saved.
void RendRecordFrameDefaults(void);
void RendSetDepthMode(int32_t mode);
void RendSetBlendMode(int32_t mode);
void RendSetDepthFunc(int32_t function);
void RendSetBlend(int32_t equation, int32_t source, int32_t destination, uint32_t source_fix, uint32_t destination_fix);
void RendSetTexWrap(int32_t u, int32_t v);
void RendSetTexFunc(int32_t function, int32_t component);
void RendFlushState(void);

SDK_EXTERN_C_END
