// A shot's set made from its parameter record: the volumes of the definition's volume list
// (spheres on the drawn matrix, capsules from the start matrix to it), the attack words and
// the owner.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Without a volume list the shot touches nothing (behaviour flags 0x401C, a set of no volumes).
void ShotInitFromDef(ShotObject* shot, ShotTaskWork* task, const ShotParams* params);

SDK_EXTERN_C_END
