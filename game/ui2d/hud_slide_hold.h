// The sides' panel slide hold counters: the HUD's slide panels count them down, and the
// code-text label keeps its choice of player while its side's counter runs.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

extern int32_t HudSlideHold[2];

SDK_EXTERN_C_END
