// A fighter's tag partner and current opponent, and the rules that choose and change the
// opponent: by team in two-player battles, by nearness or the player's cycling in four-player
// battles, past a beaten opponent.
#pragma once

#include <stdint.h>

#include "battle/chr_aim_target.h"
#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 0 for null or in a four-player battle; else the partner is stored and 1.
int32_t ChrSetPartner(FighterObject* fighter, FighterObject* partner);
// The opponent (+11372) and the computer player's own target, for non-null arguments.
void ChrStoreOpponent(FighterObject* fighter, FighterObject* opponent);
// 0 for null; otherwise the opponent stored when given, and 1.
int32_t ChrSetOpponent(FighterObject* fighter, FighterObject* opponent);
// 0 for null arguments or the current opponent; otherwise stored, faced, and 1.
int32_t ChrChangeOpponent(FighterObject* fighter, FighterObject* opponent);
// The nearest object of the other teams that is neither beaten nor a companion.
void ChrPickNearestOpponent(FighterObject* fighter);
// On request (+528 0x200, or status flag 0x200): the nearest foe in a four-player battle, else
// the last foe of the other lists for the fighter and its partner.
void ChrAssignOpponents(FighterObject* fighter);
// The player's opponent cycling of a four-player battle (a hold of the cycle input).
void ChrCycleOpponent(FighterObject* fighter);
// Past an opponent out of the fight to the next player that can be fought.
void ChrSkipBeatenOpponent(FighterObject* fighter);

SDK_EXTERN_C_END
