// The side meter that the fighter of player 0 or 1 keeps for its side: the tag gauge.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The meter of the fighter of player (player mod 2, the remainder keeping the sign, so a
// companion's player -1 finds none); 0 when there is none.
float ChrGetSideMeter(const FighterObject* fighter);
void ChrSetSideMeter(const FighterObject* fighter, float value);
// The tag gauge of the lead fighter of the fighter's side (0-300).
float ChrGetTagGauge(const FighterObject* fighter);

SDK_EXTERN_C_END
