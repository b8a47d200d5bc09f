// The clock read of the game's maths tables at start-up (sceRtcGetCurrentTick) answering tick 0,
// for guest programs run without the system services: their random seed is then fixed. The
// local date (sceRtcGetCurrentClockLocalTime) is that tick's: midnight of 1 January of year 1,
// as the Linux builds' stand-in answers.
#pragma once

#include "kelprun/runtime.h"

namespace test_support {

void register_clock_at_zero(kelprun::Runtime& runtime);

}  // namespace test_support
