// The four-player countdown the battle script reads: held at 30 while the camera or a
// two-fighter event holds the field, then down to 0; 0 in two-player battles.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

extern int32_t BtlFourPlayerCountdown;

// The frame step's countdown step.
void BtlCountdownStep(void);

SDK_EXTERN_C_END
