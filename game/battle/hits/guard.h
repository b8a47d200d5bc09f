// Whether a defender guards an attack.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1 when the defender guards attack S: its guard mode, status and timed states, the attack's
// height and flags, the guard input (and the second guard bit of four-player battles). An
// automatic guard notes goal event 10 unless the guard is held anyway.
int32_t BtlIsGuarded(FighterObject* defender, const HitVolumeSet* attack);

SDK_EXTERN_C_END
