// The triggers of the attachments a fighter carries.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

// 1 when an attachment of `fighter` answers the channel against `other`.
int32_t AttachTriggerCheck(FighterObject* fighter, FighterObject* other, int32_t kind, uint32_t channel);

SDK_EXTERN_C_END
