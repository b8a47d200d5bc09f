// Uniform Catmull-Rom curves through packed control points (3 x f32 each), the end points
// repeated.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// The four weights of t in [0, 1].
void EftSplineWeights(float t, float* weights);
// The whole curve: `count` samples per segment by the caller's table of `count` rows of four
// weights, then the last point; (n - 1) x count + 1 points. Nothing for count or n below 2.
void EftSplineEval(SdkVec3* out, int32_t n, const SdkVec3* points, int32_t count, const float* weights);
// Sample c of s along segment i; nothing for i outside 0 .. n - 2, s below 2 or c outside 0 .. s.
void EftSplinePoint(SdkVec3* out, int32_t n, const SdkVec3* points, int32_t i, int32_t s, int32_t c);

SDK_EXTERN_C_END
