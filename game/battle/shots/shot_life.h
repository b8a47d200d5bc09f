// A shot's making and freeing: a record from the pool put into its owner's shot list with the
// creation words of its parameter record, and the way back.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// A new shot of the owner, null when the pool is empty or not set up.
ShotObject* ShotCreate(FighterObject* owner, int32_t kind, int32_t effect_type, int32_t effect_number, uint32_t model,
                       const ShotParams* params);
// Frees its id and stage object, resets its set, unlinks it and returns it to the pool.
void ShotFree(ShotObject* shot);
// The task record of a shot task's work pointer.
ShotTaskWork* ShotFromTaskWork(void* work);

SDK_EXTERN_C_END
