/*
 * Rounds seconds to 60 Hz frame counts and does row-matrix and vector arithmetic, keeping no state
 * of its own. The functions that return a row pointer hand out the matrix's own row, so a write
 * through it changes the matrix. The position and vector blends share one lerp, which does not
 * clamp t.
 */
#include "core/base/math_utils.h"

#include "sdk/math.h"

namespace {

SdkVec3 row3(const SdkMat4* m) { return {m->rows[3].x, m->rows[3].y, m->rows[3].z}; }

SdkVec3 lerp(const SdkVec3& from, const SdkVec3& to, float t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t};
}

}  // namespace

extern "C" {

int32_t frames_from_seconds(float seconds) {
  const float frames = 60.0f * seconds;
  // The half is added away from zero because the cast truncates: 0.025 s is 1.5 frames, then 2.0,
  // giving 2.
  const int32_t n = static_cast<int32_t>(frames > 0.0f ? frames + 0.5f : frames - 0.5f);
  return n < 0 ? 0 : n;
}

void MtxTransformPoint(SdkVec3* out, const SdkMat4* m, const SdkVec3* v) { *out = MtxTransformPointInline(m, v); }

// The whole result is built before out is written, so out may be v itself.
void MtxRotateVector(SdkVec3* out, const SdkMat4* m, const SdkVec3* v) {
  const SdkVec4* r = m->rows;
  const SdkVec3 in = *v;
  *out = {in.x * r[0].x + in.y * r[1].x + in.z * r[2].x, in.x * r[0].y + in.y * r[1].y + in.z * r[2].y,
          in.x * r[0].z + in.y * r[1].z + in.z * r[2].z};
}

SdkVec4* MtxPosRow(SdkMat4* m) { return &m->rows[3]; }

void MtxGetRow(SdkVec4* out, int32_t n, const SdkMat4* m) {
  if (n >= 0 && n < 4) *out = m->rows[n];
}

void MtxCopyRow(SdkMat4* m, int32_t n, const SdkVec3* v) {
  if (n < 0 || n >= 4) return;
  // The row's w keeps its value here, unlike in MtxCopyRowTo, which copies all four floats.
  m->rows[n].x = v->x;
  m->rows[n].y = v->y;
  m->rows[n].z = v->z;
}

void MtxCopyRowTo(SdkMat4* dst, int32_t m, const SdkMat4* src, int32_t n) {
  if (m >= 0 && m < 4 && n >= 0 && n < 4) dst->rows[m] = src->rows[n];
}

SdkVec4* MtxAxisX(SdkMat4* m) { return &m->rows[0]; }
SdkVec4* MtxAxisY(SdkMat4* m) { return &m->rows[1]; }
SdkVec4* MtxAxisZ(SdkMat4* m) { return &m->rows[2]; }

void MtxSubOfRows(SdkVec3* out, const SdkMat4* a, const SdkMat4* b) {
  const SdkVec3 pa = row3(a);
  const SdkVec3 pb = row3(b);
  sdk_vec3_sub(out, &pa, &pb);
}

void MtxLerpPos(SdkMat4* frame, const SdkMat4* a, const SdkMat4* b, float t) {
  // b is the start: x of 10 in a and 2 in b at t 0.25 gives 4.
  const SdkVec3 p = lerp(row3(b), row3(a), t);
  frame->rows[3].x = p.x;
  frame->rows[3].y = p.y;
  frame->rows[3].z = p.z;
}

void VecLerpToFrom(SdkVec3* out, const SdkVec3* to, const SdkVec3* from, float t) { *out = lerp(*from, *to, t); }

void VecLerpFromTo(SdkVec3* out, const SdkVec3* from, const SdkVec3* to, float t) { *out = lerp(*from, *to, t); }

float VecDistance(const SdkVec3* a, const SdkVec3* b) {
  SdkVec3 d;
  sdk_vec3_sub(&d, a, b);
  return sdk_vec3_length(&d);
}

float VecLengthSq(const SdkVec3* v) { return v->x * v->x + v->y * v->y + v->z * v->z; }

float MathSqrt(float x) { return sqrtf(x); }

void VecNormalizeSafe(SdkVec3* v) {
  // Just the exact zero vector is replaced, so that the normalise has a length to divide by.
  if (v->x == 0.0f && v->y == 0.0f && v->z == 0.0f) v->x = 0.001f;
  sdk_vec3_normalize(v, v);
}

}
