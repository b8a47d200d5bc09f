// Status bits summed over the fighters of the team lists.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The sum of (selected status word & mask) over the fighters of team list `team` (0-3), or
// of all four for a negative team. Selector 0 reads status word 1, 2-8 status words 3-9, 13
// status word 0; any other selector adds nothing.
uint32_t ChrCountTeamFlags(int32_t team, int32_t selector, uint32_t mask);

SDK_EXTERN_C_END
