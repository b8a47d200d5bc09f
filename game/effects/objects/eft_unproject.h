// A screen point carried back onto a fixed plane in world space, through the inverses of the
// viewport, the projection and the view of the display list being built: where the screen
// shatter keeps its screen plane and its shards.
#pragma once

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// The viewport's translation is 2047 where the screen point is offset by 2048, and x and y
// are widened by 2.1 before the projection's inverse: the plane this effect was made for.
void EftUnprojectScreen(SdkVec4* out, float sx, float sy);
// The general inverse of a 4 x 4 matrix (rows as stored); a singular matrix gives zeros.
void EftMatInverse(SdkMat4* out, const SdkMat4* m);

SDK_EXTERN_C_END
