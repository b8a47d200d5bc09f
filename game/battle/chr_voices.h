// The fighters' voices picked from the character's voice table (parameter set word +24).
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// One of three hurt voices by the hurt kind (+548 & 7: 4, 2 or 1); nothing once knocked out
// (+528 0x2000) or without a voice table.
void ChrPlayHurtVoice(FighterObject* fighter);
// The knock-out voice: the last-round one when the fighter that last hit it is a round from
// winning; nothing for companions and set-up partners.
void ChrPlayRoundVoice(FighterObject* fighter);

SDK_EXTERN_C_END
