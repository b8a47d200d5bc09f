// Whether the fighters have settled: the battle scripts wait on it before the round's end
// and its camera.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Kind 0: the round's finishers have come to rest; kinds 1 and 2: no beaten fighter is still
// being thrown or launched; other kinds 1.
int32_t BtlFightersSettled(int32_t kind);

SDK_EXTERN_C_END
