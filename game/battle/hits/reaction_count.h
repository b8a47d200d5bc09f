// The reaction counter a fighter's hits add to, which feeds the stacking status slot.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Adds the attack's reaction count (S +88) to the defender (+11164) and its stack slot; a
// negative count is taken from the defender's reaction word (+548): 5, 3, 3, 2 or 1.
void ChrAddReactionCount(FighterObject* defender, const HitVolumeSet* attack);

SDK_EXTERN_C_END
