// The small vector steps of the collision tests, kept inline so the tests allocate nothing
// and call nothing but the square root.
#pragma once

#include "core/base/math_utils.h"
#include "sdk/vector.h"

namespace colgeo {

inline SdkVec3 add(const SdkVec3& a, const SdkVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline SdkVec3 sub(const SdkVec3& a, const SdkVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline SdkVec3 scale(const SdkVec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(const SdkVec3& a, const SdkVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline SdkVec3 cross(const SdkVec3& a, const SdkVec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const SdkVec3& a) { return MathSqrt(dot(a, a)); }
// The zero vector stays zero.
inline SdkVec3 unit(const SdkVec3& a) {
  const float l = length(a);
  return l > 0.0f ? scale(a, 1.0f / l) : a;
}
inline float& axis(SdkVec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline float axis(const SdkVec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline SdkVec3 row(const SdkMat4* m, int i) { return {m->rows[i].x, m->rows[i].y, m->rows[i].z}; }

}  // namespace colgeo
