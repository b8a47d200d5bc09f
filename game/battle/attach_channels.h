// What a fighter's attachment items add on a channel: the change to a value.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The change of `value` on channel `channel`; 12345.0 and -12345.0 are the channels'
// sentinels. No attachment is equipped yet: the change is 0.
float AttachScaleByChannel(const FighterObject* fighter, int32_t channel, float value);

SDK_EXTERN_C_END
