// The per-fighter control step (group 70 sub-command 4): boost and status timers, the vitals,
// the colour flash, the action triggers, the opponent rules and the action selection chain.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Nothing for a removed fighter or while the game is paused. A fighter free of every stop asks
// the selection chain: a new action (or the same one restarted by +532 0x10000000) becomes
// +1512, the old one +1520, with +540 0x1000000 marking the change.
void ChrControlStep(FighterObject* fighter);

SDK_EXTERN_C_END
