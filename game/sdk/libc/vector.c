/*
 * Arithmetic on three-component vectors and 4x4 matrices stored as four rows. Each result is built
 * in a local value, or from values read beforehand, and stored last, so out may be the same object
 * as an input. Length rests on the dot product, and normalizing rests on length and scale.
 */
#include "sdk/vector.h"

#include "sdk/math.h"

void sdk_vec3_add(SdkVec3* out, const SdkVec3* a, const SdkVec3* b) {
  const SdkVec3 r = {a->x + b->x, a->y + b->y, a->z + b->z};
  *out = r;
}

void sdk_vec3_sub(SdkVec3* out, const SdkVec3* a, const SdkVec3* b) {
  const SdkVec3 r = {a->x - b->x, a->y - b->y, a->z - b->z};
  *out = r;
}

void sdk_vec3_scale(SdkVec3* out, const SdkVec3* a, float s) {
  const SdkVec3 r = {a->x * s, a->y * s, a->z * s};
  *out = r;
}

float sdk_vec3_dot(const SdkVec3* a, const SdkVec3* b) {
  return a->x * b->x + a->y * b->y + a->z * b->z;
}

void sdk_vec3_cross(SdkVec3* out, const SdkVec3* a, const SdkVec3* b) {
  const SdkVec3 r = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z,
                     a->x * b->y - a->y * b->x};
  *out = r;
}

float sdk_vec3_length(const SdkVec3* a) { return sqrtf(sdk_vec3_dot(a, a)); }

void sdk_vec3_normalize(SdkVec3* out, const SdkVec3* a) {
  const float length = sdk_vec3_length(a);
  // A zero vector has no direction; it yields zero here instead of a division by zero.
  if (length == 0.0f) {
    const SdkVec3 zero = {0.0f, 0.0f, 0.0f};
    *out = zero;
    return;
  }
  sdk_vec3_scale(out, a, 1.0f / length);
}

void sdk_mat4_identity(SdkMat4* out) {
  const SdkMat4 unit = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  *out = unit;
}

// Unrolled, so that the 64 products run without loop counters; each sum keeps its order.
void sdk_mat4_mul(SdkMat4* out, const SdkMat4* a, const SdkMat4* b) {
  SdkMat4 r;
#pragma GCC unroll 4
  for (int i = 0; i < 4; ++i) {
    // Row i of the product is the sum of b's rows weighted by the four entries of a's row i. For
    // row vectors this applies a first and then b, with translation in the fourth row.
    const SdkVec4* row = &a->rows[i];
    const float in[4] = {row->x, row->y, row->z, row->w};
    float sum[4] = {0, 0, 0, 0};
#pragma GCC unroll 4
    for (int k = 0; k < 4; ++k) {
      const SdkVec4* other = &b->rows[k];
      sum[0] += in[k] * other->x;
      sum[1] += in[k] * other->y;
      sum[2] += in[k] * other->z;
      sum[3] += in[k] * other->w;
    }
    const SdkVec4 result = {sum[0], sum[1], sum[2], sum[3]};
    r.rows[i] = result;
  }
  *out = r;
}
