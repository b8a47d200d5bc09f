// The pause rule of the screen shatter, the shock ring and the weapon trail: while the game
// is paused they stand still, unless flag 0x400 lets them run at pause value 1 or flag
// 0x100000 below 9.
#pragma once

#include <stdint.h>

#include "core/spine/pause.h"

enum : uint32_t { kEftRunsAtPauseOne = 0x400, kEftRunsBelowPauseNine = 0x100000 };

inline bool EftPausedExceptFlags(uint32_t flags) {
  const int32_t value = GamePause.value;
  if (value == 0) return false;
  if ((flags & kEftRunsAtPauseOne) != 0 && value == 1) return false;
  return !((flags & kEftRunsBelowPauseNine) != 0 && value < 9);
}
