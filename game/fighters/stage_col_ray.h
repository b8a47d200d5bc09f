// The vertical ray against the active stage meshes, and the ground under a point.
#pragma once

#include "fighters/col_format.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// The triangle the ray meets (the first of the last part in walk order with one), or null;
// either output may be null.
ColTriangle* StgColRayCast(const SdkVec3* origin, const SdkVec3* direction, SdkVec3* out_point, SdkVec3* out_normal);
// The y of the ground under the point, 0 when nothing is under it.
float StgColGroundHeight(const SdkVec3* point);
ColTriangle* StgColGroundTri(const SdkVec3* point, float* out_height);

SDK_EXTERN_C_END
