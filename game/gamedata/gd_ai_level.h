// The computer players' level for a game mode and the battle of its run. The host intercepts
// GdAiLevel by its fixed address: it reads the arguments and the result.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The level 0-255.
int32_t GdAiLevel(int32_t mode, int32_t index);

SDK_EXTERN_C_END
