// The teams' score points of a score-attack battle.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// In game mode 4, unless the battle flags hold scores (0x400000), and when forced or the
// fighter's +556 lacks 0x10: its team's score + points, within 0..9,999,999. The last argument
// has no effect.
void BtlAddScore(const FighterObject* fighter, int32_t points, int32_t force, int32_t flag);

SDK_EXTERN_C_END
