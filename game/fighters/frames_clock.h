// A frame count at 30 frames a second as a clock of minutes, seconds and hundredths.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// From 100 minutes on the clock reads 99:59:99; a negative count reads 00:00:00.
void FramesToClock(int32_t frames, int32_t* minutes, int32_t* seconds, int32_t* hundredths);

SDK_EXTERN_C_END
