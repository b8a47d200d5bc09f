// Frame counts shown as a clock.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// A count at 30 frames a second as minutes, seconds and hundredths, from 00:00:00 (negative
// counts) up to 99:59:99.
void FramesToClock(int32_t frames, int32_t* minutes, int32_t* seconds, int32_t* hundredths);

SDK_EXTERN_C_END
