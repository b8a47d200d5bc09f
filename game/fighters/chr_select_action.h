// The action selection chain: once a frame every active fighter's state handlers, in the
// order of the game's rules, name the action the fighter goes into next (-1: none decides).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

enum { kChrHistoryLength = 24 };

// The steps before the chain (root movement, motion clock, free state, facing), then the
// chain; the first handler's answer, or -1.
int32_t ChrSelectAction(FighterObject* fighter);
// Clears the frame's passing bits and decides whether the fighter may act this frame.
void ChrRefreshFreeState(FighterObject* fighter);
// Pushes an action onto the command history (+1552), newest first.
void ChrPushHistory(FighterObject* fighter, int32_t action);

// The handlers of the chain that belong to the fighter's own controls.
int32_t ChrSwitchInStep(FighterObject* fighter);
int32_t ChrEventHoldStep(FighterObject* fighter);
int32_t ChrSelectEscape(FighterObject* fighter);
int32_t ChrTakeBufferedMove(FighterObject* fighter);
int32_t ChrCommandDecision(FighterObject* fighter);
int32_t ChrSelectBasicMove(FighterObject* fighter);
int32_t ChrSelectPartnerCall(FighterObject* fighter);
int32_t ChrSelectCommandReentry(FighterObject* fighter);

SDK_EXTERN_C_END
