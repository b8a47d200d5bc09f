// The sides' flags of the battle's side flags: the tag-pair bits (0x4 side 0, 0x8 side 1) and
// the single-fighter bits (0x1, 0x2).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 when SideFlags has 4 for players 0 and 2, or 8 for players 1 and 3; 0 for other players.
int32_t SideFlagSetOf(int32_t player);
// The same for the fighter's player; 0 for null.
int32_t ChrSideFlagSet(const FighterObject* fighter);
// The same with the bits 1 (players 0, 2) and 2 (players 1, 3).
int32_t SideFlagLowSetOf(int32_t player);
int32_t ChrSideFlagLowSet(const FighterObject* fighter);

SDK_EXTERN_C_END
