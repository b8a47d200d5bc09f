// A fighter's voices from its parameter set's voice table: the random pairs of voice groups,
// the hurt voices by hurt kind, the round-end voice and the partner call.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Group 0, 1, 2 or 3: one of its two entries at random; 0 when muted or for another group.
int32_t ChrPlayVoiceSet(FighterObject* fighter, int32_t group);
// One of the three voices of the hurt kind (+548 & 7: 1, 2 or 4).
int32_t ChrPlayHurtVoice(FighterObject* fighter);
// The last-round voice when the fighter that last hit this one can win with its next round.
int32_t ChrPlayRoundVoice(FighterObject* fighter);
// The call voice by the goal frames (early, middle, late), as a priority voice request.
int32_t ChrPlayCallVoice(FighterObject* fighter);

SDK_EXTERN_C_END
