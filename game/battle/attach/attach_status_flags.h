// The timed states that a fighter's equipped attachments give it.
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The lasting status materials that reach the fighter give it their timed states.
void AttachApplyStatusFlags(FighterObject* fighter, int32_t mode);

SDK_EXTERN_C_END
