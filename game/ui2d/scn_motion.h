// What the player, the actors, the items and the background share: tween starts and values,
// the three-point path curve, the rotation modes, the screen position and the part sync.
#pragma once

#include <stdint.h>

#include "ui2d/scn_records.h"

SDK_EXTERN_C_BEGIN

// Frame 0, the length, and a non-negative ease limited to frames / 2.
void ScnTweenStart(ScnTween* tween, int32_t frames, int32_t ease);
// Advances one frame and writes the value there; 1 once the tween has run its frames.
int ScnTweenVecStep(ScnTween* tween, SdkVec3* out, const SdkVec3* start, const SdkVec3* end);
int ScnTweenFloatStep(ScnTween* tween, float* out, float start, float end);
// One path step through `count` waypoints: 1 moved, 0 once the path has passed its last
// waypoint; -1 (no motion) for fewer than 3 waypoints or a count or index outside the 16.
int ScnPathStep(SdkVec3* out, const SdkVec3* waypoints, int32_t* index, int32_t count, float* progress, float speed);
// Spin (ending after its frames when set) or tween of three angles; 0 once the mode ended.
int ScnRotationStep(int32_t mode, SdkVec3* angles, const SdkVec3* spin, const SdkVec3* start, const SdkVec3* end,
                    ScnTween* tween);
void ScnScreenPos(SdkVec3* screen, const SdkVec3* position);
// The part's position (position / 0.01 for its world operations) and rotation.
void ScnSyncPart(LayoutPart* part, const SdkVec3* position, const SdkVec3* angles);
// The part's scale factor on an axis; 1 without a part, the part's own 0 kept as given.
SdkVec3 ScnPartScale(const LayoutPart* part);
// A point divided by the scale, an axis of scale 0 left as given.
SdkVec3 ScnUnscaled(const SdkVec3* point, const SdkVec3& scale);
const SdkMat4* ScnPartMatrix(const LayoutPart* part);
int32_t ScnDegreesAngle(float degrees);
float ScnAngleDegrees(int32_t angle);
// v turned about z by `degrees` (counter-clockwise from +x toward +y).
SdkVec3 ScnTurnZ(const SdkVec3& v, float degrees);
void ScnBroadcast(uint32_t code, const void* object);

SDK_EXTERN_C_END
