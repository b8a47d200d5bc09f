// Small vector steps the battle camera's frames share.
#pragma once

#include "sdk/vector.h"

namespace cam_vectors {

inline SdkVec3 sub(const SdkVec3& a, const SdkVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline SdkVec3 add(const SdkVec3& a, const SdkVec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline SdkVec3 scale(const SdkVec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(const SdkVec3& a, const SdkVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline SdkVec3 cross(const SdkVec3& a, const SdkVec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline SdkVec3 normalize(const SdkVec3& a) {
  SdkVec3 out;
  sdk_vec3_normalize(&out, &a);
  return out;
}
// Normalised; a result steeper than 0.95 in y gets x = 0.2 and is normalised again.
inline SdkVec3 normalize_guarded(const SdkVec3& a) {
  SdkVec3 out = normalize(a);
  if (out.y > 0.95f || out.y < -0.95f) {
    out.x = 0.2f;
    out = normalize(out);
  }
  return out;
}
// (0, 1, 0) x v and v x (0, 1, 0).
inline SdkVec3 up_cross(const SdkVec3& v) { return {v.z, 0.0f, -v.x}; }
inline SdkVec3 cross_up(const SdkVec3& v) { return {-v.z, 0.0f, v.x}; }
inline float length(const SdkVec3& a) { return sdk_vec3_length(&a); }
inline SdkVec3 from_floats(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace cam_vectors
