// Which of an attacker's shots may hit a defender at all this frame.
#pragma once

#include "shared/fighter_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The number of the attacker's unpaused shots that the defender's immunities let through;
// 0 unless both take part in attack passes.
int32_t ShotCountTargets(FighterObject* attacker, FighterObject* defender);

SDK_EXTERN_C_END
