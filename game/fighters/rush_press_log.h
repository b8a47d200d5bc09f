// The press log of a rush in wireless play: the console that controls the attacker sends it,
// the other waits for it.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 in wireless play between several consoles.
int32_t ChrNetworkRush(void);
// Sends the log (the attacker's console) or takes it, waiting up to 130 times 1000 us; a log that
// does not come leaves the replay an empty log. Nothing outside wireless play.
void ChrTakePressLog(FighterObject* attacker);
void ChrClearPressLogMessage(void);

SDK_EXTERN_C_END
