// The battle's pause: the human fighters' pads merged into the battle pad, and the pause
// value that START (SELECT in training) toggles.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct PadRecord;

// Merges the human fighters' pads while round flag 0x2 is set, then runs the pause logic on
// the battle pad; the pause value (0 running).
int32_t BtlPauseStep(void);
int32_t BtlPauseLogic(const struct PadRecord* pad);

SDK_EXTERN_C_END
