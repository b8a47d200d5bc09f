// The small statistics counters the battle flow bumps in the saved records, and the first pad
// that pressed START.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Each adds one to its counter, within 0..9999.
void BtlCountA(void);
void BtlCountB(void);
void BtlCountC(void);
// Only when the battle count of the run (stage record +44) is 6: the total, the current
// sub-mode's and character a's counts (and in a two-player battle character b's) grow by one.
// Characters 0 and 84 or above are not counted.
void BtlCountPlays(int32_t character_a, int32_t character_b);
// The first pad 0-3 whose pressed word has START; 0 when none has.
int32_t BtlFirstStartPad(void);

SDK_EXTERN_C_END
