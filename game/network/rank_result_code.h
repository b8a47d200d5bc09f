// The server's result code as the script shows and acts on it: a number for the screen and a
// category for the script.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Request kind x 10000, then the code's top four bits and its three low hexadecimal digits as
// decimal digits.
int32_t RankResultNumber(int32_t kind, uint32_t code);
// 5, 4, 2 or 1 for the codes the game knows, else 0.
int32_t RankResultCategory(uint32_t code);

SDK_EXTERN_C_END
