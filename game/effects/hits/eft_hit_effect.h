// The effect of a hit kind spawned at a point of a fighter.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// Spawns effect `id` (variant, -1 the default) for a hit of `fighter` (on `other`) at the
// point in the direction, for the hit volume set and shot given (each may be null). No effect
// set is loaded yet: nothing is spawned.
void EftSpawnHitEffect(FighterObject* fighter, FighterObject* other, const SdkVec3* point, const SdkVec3* direction,
                       const void* set, int32_t id, int32_t variant, const void* shot);

SDK_EXTERN_C_END
