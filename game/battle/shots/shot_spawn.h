// Shots that a shot spawns from its definition when a trigger of its task fires: each takes
// the definition's kind, effect and tag, its own kind block and set-up.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kShotOffsetEntryBytes = 36 };

// Creates the definition's shots for trigger 0-5 (0 always; 1 life out; 2, 3 a contact, on
// the stage for 3; 4, 5 the same ending the shot). Nothing without a definition or when it
// spawns once and already has; a shot whose set-up fails stops the spawn.
void ShotSpawn(ShotObject* parent, uint32_t unused, ShotSpawnRecord* definition, ShotParams* params,
               const ShotKindParams* block, int32_t trigger);

SDK_EXTERN_C_END
