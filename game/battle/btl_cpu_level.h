// The computer player's strength for a player: the game mode's base level plus the player's
// own adjustment.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// GdAiLevel(mode, battle of the run) + the player entry's adjustment, within 0..255; the
// base alone for a player outside 0-3.
int32_t BtlCpuLevel(int32_t player);

SDK_EXTERN_C_END
