// A shot's bounce physics: each bounce lasts the bounce count in updates with its apex
// shifted by the bounce timing; the second gravity takes over past the apex.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Starts a bounce: its vertical speed and gravity (and the second gravity with an apex
// shift). No bounce for a count of 0 or less or an apex at or before the start.
void ShotBounceSetup(ShotObject* shot);
// Ends the bounce physics for good.
void ShotBounceStop(ShotObject* shot);
// One update of a bounce: the main matrix's position moves along the launch heading and by
// the vertical speed; a landing on the arena floor starts the next, shorter bounce or ends
// them.
void ShotBounceStep(ShotObject* shot, ShotTaskWork* task);
// 1 when the point lies inside the stage's arena box in x and z, below its floor (height 0)
// or at most `margin` above it.
int32_t ShotOnArenaFloor(const SdkVec3* point, float margin);

SDK_EXTERN_C_END
