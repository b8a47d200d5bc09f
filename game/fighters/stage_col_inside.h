// Where a point lies against a triangle or quad, within a radius: 0 inside, 1 within the
// radius of an edge, 2-5 within it of corner 0-3, -1 outside. The corner or edge point and
// its distance are left in the collision system's last contact words.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

int32_t StgColInsideTri(const SdkVec3 corners[3], const SdkVec3* normal, const SdkVec3* p, float r);
int32_t StgColInsideQuad(const SdkVec3 corners[4], const SdkVec3* normal, const SdkVec3* p, float r);
// The ray's form: on the x-z plane only.
int32_t StgColInsideTriXZ(const SdkVec3 corners[3], const SdkVec3* normal, const SdkVec3* p, float r);

SDK_EXTERN_C_END
