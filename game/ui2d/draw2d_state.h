// The render state of the 2D passes: the state a pass draws in and gives back, and the
// draw-mode word's blend, texture function, shading and wrap.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum Draw2dModeBits : uint32_t {
  kDraw2dFlipU = 0x1,
  kDraw2dFlipV = 0x2,
  kDraw2dAdditive = 0x100,
  kDraw2dInverse = 0x200,
  kDraw2dSubtractive = 0x400,
  kDraw2dPlainBlend = 0x800,
  kDraw2dBlend4 = 0x1000,
  kDraw2dDecal = 0x2000,
  kDraw2dWrapRepeat = 0x10000,   // repeat in u and v
  kDraw2dWrapRepeatV = 0x20000,  // clamp in u, repeat in v
  kDraw2dWrapRepeatU = 0x40000,  // repeat in u, clamp in v
};

// Saves the enabled states and sets the 2D state; forgets the mode and the bound picture.
void Draw2dPassBegin(void);
// Wrap repeat, the saved states back; forgets the mode and the bound picture.
void Draw2dPassEnd(void);
// The state changes of the mode's bits 8 and up against the last applied mode.
void Draw2dApplyMode(uint32_t mode);

SDK_EXTERN_C_END
