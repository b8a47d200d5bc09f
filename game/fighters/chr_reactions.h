// The handlers of the selection chain that take a fighter out of its own control or give it
// back: a connected throw, a fall off a ledge, hit reactions, stand-ups, recoveries, landings.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

int32_t ChrTakeThrowOutcome(FighterObject* fighter);
int32_t ChrSelectFallOff(FighterObject* fighter);
int32_t ChrSelectReaction(FighterObject* fighter);
int32_t ChrSelectStandUp(FighterObject* fighter);
int32_t ChrSelectAirRecovery(FighterObject* fighter);
int32_t ChrSelectLanding(FighterObject* fighter);

// Wireless play: 1 when the throw outcome may proceed on this console (a waiting throw message
// for the fighter taken first); the hosting console's message for a thrower that needs one.
int32_t ChrReceiveThrowOutcome(FighterObject* fighter);
void ChrSendThrowOutcome(FighterObject* fighter);

SDK_EXTERN_C_END
