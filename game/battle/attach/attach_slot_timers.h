// The per-frame slot timers that make materials active and re-arm them, the held materials
// that start together, and the players' suspend marks.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Once per battle frame while rule flag 1 is set.
void AttachTickSlots(void);
// Mode 0: 1 when every held slot of the counted players waits; mode 1 releases them all.
int32_t AttachHeldReady(int32_t mode);
void AttachReleaseHeld(void);
int32_t AttachSetSuspend(FighterObject* fighter);
int32_t AttachClearSuspend(FighterObject* fighter);
int32_t AttachTestSuspend(FighterObject* fighter);

SDK_EXTERN_C_END
