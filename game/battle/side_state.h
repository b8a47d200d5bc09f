// The sides' state words: the side records' timers, held at a defeat and at the end of a
// score battle, and the side state word the scripts read.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Flag 0x1 (timer held) of both side records.
void SideTimersHold(void);
// In game mode 4, words +36 .. +60 of both side records cleared.
void SideClearMode4(int32_t mode);
// The battle state word +260 for n = 0, else 0.
int32_t BtlSideStateWord(int32_t n);

SDK_EXTERN_C_END
