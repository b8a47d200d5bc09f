// The attacker's combo counters and the combo notice the HUD shows.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Adds hits and damage to the attacker's (a companion's owner's) combo counters, clamped to
// 999 and 99999; from one hit on the notice {22, player, hits, damage} with the tag partner's
// and companions' counts is broadcast when it counts more than one hit. -9999 hits clears.
void BtlAddComboHits(FighterObject* attacker, int32_t hits, int32_t damage);

SDK_EXTERN_C_END
