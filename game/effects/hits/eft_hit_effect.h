// The effects of a hit: the hit sound, the hit's place and direction in the message context,
// an event to the effect listeners and, for most kinds, the hit signal to the effect tasks.
// Nothing is spawned here: the listener scripts answer with effect commands.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The code of the hit signal sent to task list 18.
enum { kEftHitSignalCode = 1117 };

// The effects of hit `kind` of `fighter` (on `other`, or null) at `position` along `direction`
// (each may be null) for the hit record `record` (a HitVolumeSet, or null) with sound `sound`
// (negative: none). A non-null `flag` (the battle passes the hitting shot there) keeps kind 2
// from making its swing sheet. Kinds 1000-1997 are the character's special hits.
void EftSpawnHitEffect(FighterObject* fighter, FighterObject* other, const SdkVec3* position, const SdkVec3* direction,
                       const void* record, int32_t kind, int32_t sound, const void* flag);

SDK_EXTERN_C_END
