// The system flags a new game starts with.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Sets the default flags of every new game.
void GdDefaultFlags(void);
// The default flags and, for modes 0 and 1, the mode's own.
void GdNewGameFlags(int32_t mode);

SDK_EXTERN_C_END
