/*
 * Evaluates curves by blending four neighbouring control points with weights that depend on the
 * position along a segment. A whole curve is sampled with a weight table that the caller has
 * filled beforehand, while a single sample works out its own weights.
 */
#include "effects/common/eft_splines.h"

namespace {

int32_t clamped(int32_t index, int32_t n) { return index < 0 ? 0 : (index >= n ? n - 1 : index); }

SdkVec3 blend(const float* w, const SdkVec3& p0, const SdkVec3& p1, const SdkVec3& p2, const SdkVec3& p3) {
  return {w[0] * p0.x + w[1] * p1.x + w[2] * p2.x + w[3] * p3.x,
          w[0] * p0.y + w[1] * p1.y + w[2] * p2.y + w[3] * p3.y,
          w[0] * p0.z + w[1] * p1.z + w[2] * p2.z + w[3] * p3.z};
}

}  // namespace

extern "C" {

void EftSplineWeights(float t, float* w) {
  const float t2 = t * t, t3 = t2 * t;
  // The weights sum to 1: t = 0 gives 0, 1, 0, 0, which is the segment's start point, and t = 0.5
  // gives -0.0625, 0.5625, 0.5625, -0.0625.
  w[0] = -0.5f * t3 + t2 - 0.5f * t;
  w[1] = 1.5f * t3 - 2.5f * t2 + 1.0f;
  w[2] = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
  w[3] = 0.5f * t3 - 0.5f * t2;
}

void EftSplineEval(SdkVec3* out, int32_t n, const SdkVec3* points, int32_t count, const float* weights) {
  if (count < 2 || n < 2) return;
  for (int32_t s = 0; s + 1 < n; ++s) {
    for (int32_t j = 0; j < count; ++j) {
      out[s * count + j] = blend(weights + 4 * j, points[clamped(s - 1, n)], points[s], points[s + 1],
                                 points[clamped(s + 2, n)]);
    }
  }
  // Each segment stops short of its end, so the last point is added by itself: 4 points with 8
  // samples fill indices 0 to 23 and this one is 24.
  out[(n - 1) * count] = points[n - 1];
}

void EftSplinePoint(SdkVec3* out, int32_t n, const SdkVec3* points, int32_t i, int32_t s, int32_t c) {
  if (i < 0 || i > n - 2 || s < 2 || c < 0 || c > s) return;
  const bool first = i == 0, last = i == n - 2;
  // The ends of the first and last segments are their control points exactly.
  if ((first || last) && c == 0) {
    *out = points[i];
    return;
  }
  if ((first || last) && c == s) {
    *out = points[i + 1];
    return;
  }
  float w[4];
  EftSplineWeights(static_cast<float>(c) / static_cast<float>(s), w);
  // The first segment always reads points[2]: a caller with two points passes a third.
  if (first) {
    *out = blend(w, points[0], points[0], points[1], points[2]);
  } else if (last) {
    *out = blend(w, points[n - 3], points[n - 2], points[n - 1], points[n - 1]);
  } else {
    *out = blend(w, points[i - 1], points[i], points[i + 1], points[i + 2]);
  }
}

}  // extern "C"
