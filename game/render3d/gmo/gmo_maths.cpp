/*
 * Supplies the matrix, quaternion, colour and UV arithmetic for models. Matrices are 16 floats
 * with the translation in elements 12-14, so vectors multiply from the left as rows. Functions
 * that combine several inputs build the result in a local array and copy it out last, which lets
 * the output be one of the inputs.
 */
#include "render3d/gmo/gmo_maths.h"

#include "render3d/gmo/gmo_objects.h"
#include "sdk/math.h"
#include "sdk/string.h"

namespace {

// Dot products above it count as the same rotation: the weights stay linear.
constexpr float kSlerpNear = 0.998047f;
// Reached only with nearly opposite quaternions, where the sine is too small to divide by.
constexpr float kSlerpSineFloor = 0.00005f;

}  // namespace

extern "C" {

// Unrolled, so that the 64 products run without loop counters; each sum keeps its order.
void MtxMul(float* out, const float* b, const float* a) {
  float product[16];
#pragma GCC unroll 4
  for (int row = 0; row < 4; ++row) {
#pragma GCC unroll 4
    for (int column = 0; column < 4; ++column) {
      float sum = 0.0f;
#pragma GCC unroll 4
      // The product is a times b although b comes first in the parameters, so a acts first: a
      // scaling by 2 in a and a move by 1 in b take x to 2x + 1.
      for (int k = 0; k < 4; ++k) sum += a[4 * row + k] * b[4 * k + column];
      product[4 * row + column] = sum;
    }
  }
  sdk_copy_words(out, product, 16);
}

void GmoMtxTranslateScale(float* out, const float* translation, const float* scale) {
  gmo_identity(out);
  for (int i = 0; i < 3; ++i) {
    out[5 * i] = scale[i];
    out[12 + i] = translation[i];
  }
}

void GmoMtxScaleRows(float* m, const float* scale) {
  // Row 3 is left out, so the translation keeps its size.
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) m[4 * row + column] *= scale[row];
  }
}

void GmoMtxFromQuat(float* out, const float* q) {
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  // Expects a unit quaternion. With z and w both 0.7071 the first row becomes 0, 1, 0, a quarter
  // turn from x to y.
  const float m[16] = {1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w, 0,
                       2 * x * y - 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w, 0,
                       2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * x * x - 2 * y * y, 0,
                       0, 0, 0, 1};
  sdk_copy_words(out, m, 16);
}

void GmoMtxRotationOnly(float* out, const float* m) {
  float r[16];
  for (int row = 0; row < 3; ++row) {
    const float* axis = m + 4 * row;
    const float length = sqrtf(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // A row of zero length stays zero instead of causing a division by zero. Row 3, 0, 4 has
    // length 5 and becomes 0.6, 0, 0.8.
    const float scale = length > 0.0f ? 1.0f / length : 0.0f;
    for (int column = 0; column < 3; ++column) r[4 * row + column] = axis[column] * scale;
    r[4 * row + 3] = 0.0f;
  }
  r[12] = r[13] = r[14] = 0.0f;
  r[15] = 1.0f;
  sdk_copy_words(out, r, 16);
}

void GmoMtxFromUv(float* out, const float* uv) {
  gmo_identity(out);
  out[0] = uv[2];
  out[5] = uv[3];
  out[12] = uv[0];
  out[13] = uv[1];
}

void GmoQuatFromAngles(float* q, const float* angles, int yxz) {
  const float cx = cosf(angles[0] / 2), sx = sinf(angles[0] / 2);
  const float cy = cosf(angles[1] / 2), sy = sinf(angles[1] / 2);
  const float cz = cosf(angles[2] / 2), sz = sinf(angles[2] / 2);
  // The angles are in radians. The two rotation orders differ only in the sign of one term in x
  // and in y.
  const float sign = yxz != 0 ? -1.0f : 1.0f;
  q[0] = sx * cy * cz - sign * cx * sy * sz;
  q[1] = cx * sy * cz + sign * sx * cy * sz;
  q[2] = cx * cy * sz - sx * sy * cz;
  q[3] = cx * cy * cz + sx * sy * sz;
}

void GmoQuatSlerp(float* out, const float* a, const float* b, float t) {
  if (t >= 1.0f) {
    sdk_copy_words(out, b, 4);
    return;
  }
  if (t <= 0.0f) {
    sdk_copy_words(out, a, 4);
    return;
  }
  float d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
  float w1 = 1.0f - t, w2 = t;
  if (d < kSlerpNear) {
    float second = t;
    if (d < 0.0f) {
      // A quaternion and its negative are the same rotation, so a negative dot product is flipped
      // to take the shorter way round. The cap at 1 keeps rounding from pushing acosf out of its
      // domain.
      d = -d < 1.0f ? -d : 1.0f;
      second = -t;
    }
    const float theta = acosf(d);
    const float sine = sinf(theta);
    if (sine > kSlerpSineFloor) {
      w1 = sinf((1.0f - t) * theta) / sine;
      // The negative t turns into a negative weight here, since sine is odd, and that negates b.
      w2 = sinf(second * theta) / sine;
    } else {
      w2 = second;
    }
  }
  float q[4];
  for (int i = 0; i < 4; ++i) q[i] = w1 * a[i] + w2 * b[i];
  sdk_copy_words(out, q, 4);
}

void GmoLerp(float* out, const float* a, const float* b, float t, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    // The ends are copied exactly, with no rounding from the formula. A count of 0 or less writes
    // nothing.
    if (t >= 1.0f) {
      out[i] = b[i];
    } else if (t > 0.0f) {
      out[i] = a[i] + (b[i] - a[i]) * t;
    } else {
      out[i] = a[i];
    }
  }
}

uint32_t GmoColourPack(const float* rgba) {
  uint32_t packed = 0;
  // The first float lands in the lowest byte. Values must lie in 0..1, as the mask wraps instead
  // of clamping: 2.0 gives 510 and so 0xFE.
  for (int i = 0; i < 4; ++i) packed |= (static_cast<uint32_t>(rgba[i] * 255.0f) & 0xFF) << (8 * i);
  return packed;
}

void GmoColourUnpack(float* rgba, uint32_t colour) {
  for (int i = 0; i < 4; ++i) rgba[i] = static_cast<float>((colour >> (8 * i)) & 0xFF) / 255.0f;
}

uint32_t GmoColourMul(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Dividing by 255 makes 0xFF neutral, and the result rounds down: 0x80 times 0x80 gives 0x40.
    out |= (((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) / 255) << shift;
  }
  return out;
}

void GmoUvCompose(float* out, const float* a, const float* b) {
  // Applies b first and then a, so b's offset is scaled by a: offset 0.25 under scale 2 and offset
  // 0.5 gives 1.0.
  const float c[4] = {a[2] * b[0] + a[0], a[3] * b[1] + a[1], a[2] * b[2], a[3] * b[3]};
  sdk_copy_words(out, c, 4);
}

}
