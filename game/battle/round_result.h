// The rounds' outcome as the battle rules read it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// k = 2: 1 when any fighter's rounds won reach the rounds to win. Scoring the ended round
// (k = 0) and deciding the match (k = 1) belong to the round outcome and answer 0 here.
int32_t BtlRoundResult(int32_t k);

SDK_EXTERN_C_END
