// The shot task: a shot's frame from its start through running, ending and lingering to its
// free; and the battle frame's hook for shots after the body push.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Messages: 1 stops (state 241, notification 9), the kill message ends every shot (kill-all)
// or the named owner's; 0 steps the shot. 1 when a stop or kill was taken.
int ShotTask(void* work, uint32_t message);
// Does nothing; the battle frame calls it after the body push.
void ShotFrameHook(void);

SDK_EXTERN_C_END
