// The sides' flags A (a partner call) and B (a tag team) of the battle's side flags.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 when SideFlags has 4 for players 0 and 2, or 8 for players 1 and 3; 0 for other players.
int32_t SideFlagSetOf(int32_t player);
// The same for the fighter's player; 0 for null.
int32_t ChrSideFlagSet(const FighterObject* fighter);
// Side flag A: 1 for players 0 and 2, 2 for players 1 and 3; 0 for other players and null.
int32_t SideFlagLowSetOf(int32_t player);
int32_t ChrSideFlagLowSet(const FighterObject* fighter);

SDK_EXTERN_C_END
