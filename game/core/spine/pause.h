// Pause control over the shared pause block: START or HOLD toggles it, scripts freeze the
// game for some frames, lock the pause on or install a callback that replaces the update.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/pause_state.h"

SDK_EXTERN_C_BEGIN

extern PauseState GamePause;

// Called as callback(argument, pad record, 0, a, b) in place of the update.
typedef int (*PauseCallback)(void* argument, const void* pad, int zero, uint32_t a, uint32_t b);

void PauseReset(int mode);
void PauseClear(void);
int PauseUpdate(const void* pad, uint32_t a, uint32_t b);
void PauseForce(int frames);
void PauseSetLock(int flag);

SDK_EXTERN_C_END
