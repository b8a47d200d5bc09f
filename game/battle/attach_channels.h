// The attachment channels a fighter's equipped items sum.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// The change the fighter's attachments make to `base` on the channel; the sentinels 12345.0
// and -12345.0 stand for "full" and "none".
float AttachScaleByChannel(const FighterObject* fighter, int32_t channel, float base);

SDK_EXTERN_C_END
