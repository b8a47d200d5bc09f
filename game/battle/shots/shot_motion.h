// How each behaviour kind moves its shot on an update (twice a frame): straight or ballistic
// flight, the travelling and the anchored beam, the attached shot, and the tail every moving
// kind ends with. Each returns the new heading in degrees.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

typedef float (*ShotUpdateFn)(ShotTaskWork* task);

float ShotUpdateStraight(ShotTaskWork* task);
float ShotUpdateTravellingBeam(ShotTaskWork* task);
float ShotUpdateAnchoredBeam(ShotTaskWork* task);
float ShotUpdateAttached(ShotTaskWork* task);
// An anchored beam placed again on its anchor at its current length (no growth, no spin).
float ShotBeamRefresh(ShotTaskWork* task);
// The end of every moving kind's update: the speed's factor and limits, the positions, the
// drawn matrix, ground and node following, and the heading.
float ShotUpdateTail(ShotTaskWork* task);
// The matrix's rotation facing the stored pitch and yaw through the aim anchor, turned
// upright; its position is kept.
void ShotFaceStoredAngles(ShotTaskWork* task, float* matrix);
// The main matrix's position row moved by the speed along its Z axis and by the vertical
// speed (which first takes its change) in y.
void ShotMoveAlongZ(ShotObject* shot, ShotTaskWork* task);

SDK_EXTERN_C_END
