// A frame count at 30 frames a second as a clock: minutes, seconds and hundredths for the
// score and the HUD, or hours, minutes and seconds for the play-time records.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// From 100 minutes on the clock reads 99:59:99; a negative count reads 00:00:00.
void FramesToClock(int32_t frames, int32_t* minutes, int32_t* seconds, int32_t* hundredths);
// From 100 hours on the clock reads 99:59:59; a negative count reads 00:00:00.
void FramesToHms(int32_t frames, int32_t* hours, int32_t* minutes, int32_t* seconds);

SDK_EXTERN_C_END
