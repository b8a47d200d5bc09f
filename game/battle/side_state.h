// The sides' state machines: a state 0-6 and a frame timer per side, kept in the first two
// side records, with the timer hold of a defeat and of a score battle's end.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kSideStates = 7 };

// Both side records zeroed, then both sides in state 0.
void SideStateInit(void);
// Side 0 or 1 enters state v (0-6): the state is stored first, then its entry clears and
// timer. Other sides or states do nothing.
void SideStateSet(int32_t side, int32_t v);
// Both sides' timers by their states, then the paired timers shared (see the source).
void SideStateTick(void);
// Flag 0x1 (timer held) of both side records.
void SideTimersHold(void);
// In game mode 4, words +36 .. +60 of both side records cleared.
void SideClearMode4(int32_t mode);
// The battle state word +260 for n = 0, else 0.
int32_t BtlSideStateWord(int32_t n);

SDK_EXTERN_C_END
