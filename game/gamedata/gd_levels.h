// The computer level of a mode-3 battle by difficulty and stage step.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The level for difficulty d (0-11) and step s (0-10): a table byte below -1 gives 0, else
// byte x 16 + 16, at most 255. 0 outside the table.
int32_t GdLevelFromDifficulty(int32_t d, int32_t s);

SDK_EXTERN_C_END
