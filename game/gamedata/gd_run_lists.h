// Preparing a run of battles: the run lists cleared and drawn per game mode, the random
// opponent rows and the opponent lists of the trio sub-modes.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kGdRandomRows = 10, kGdTrioRunLast = 59 };

// Clears the run lists and prepares a run of game mode `mode` in the current sub-mode.
void GdResetModeData(int32_t mode);
// Draws the opponents of random row `row` (0-9) by the row's battle kind; the picks become
// the last picks. Another row draws nothing.
void GdDrawTrio(int32_t row);
// The opponent list of sub-mode 3 (every group head but the player's, shuffled, then the
// player's) or 4 (rows of three ids outside the player's group).
void GdBuildOpponentList(int32_t sub_mode);

SDK_EXTERN_C_END
