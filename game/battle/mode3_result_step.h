// The mode-3 contest's step after a battle: the next battle's set-up, the win counts, and
// the judge with the flags a finished contest leaves.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum {
  kMode3StateSetup = 5,
  kMode3StateWinCounts = 7,
  kMode3StateJudge = 8,
  kMode3StateWon = 9,
  kMode3StatePlaced = 10,
  kMode3StateFailed = 11
};

// Runs the step of BattleState +24 and answers the new state.
int32_t BtlMode3ResultStep(void);

SDK_EXTERN_C_END
