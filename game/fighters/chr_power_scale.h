// A fighter's power factor (+720, its owner's for a companion object).
#pragma once

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// 1.0 for null.
float ChrGetPowerScale(const FighterObject* fighter);

SDK_EXTERN_C_END
