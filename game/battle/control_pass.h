// The battle script's control pass (group 70 sub-command 3): counters, hit-stop, pads and the
// input, grab links, commands, action programs and timed states of every fighter that may act.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

void BtlControlPass(void);
// The in-play bit the host reads (+544 bit 0x1) and the held-by-a-holder bit (+544 0x2); 1,
// or 0 for null.
int32_t ChrUpdatePlayBits(FighterObject* fighter);

SDK_EXTERN_C_END
