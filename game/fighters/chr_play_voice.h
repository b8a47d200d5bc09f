// A fighter's voice played through the game sound manager.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Plays sound id `id` with SndPlay; ids of slots 2 and 6 (0x2000-0x2fff, 0x6000-0x6fff) move to
// the player's own slot (+ player x 4096). The sound layer's result.
int ChrPlayVoice(int32_t id, int32_t player);

SDK_EXTERN_C_END
