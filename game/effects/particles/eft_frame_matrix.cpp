/*
 * Turns a frame's scale, rotation and translation into the matrix stored in it, taking sines and
 * cosines from a table indexed by integer angle.
 */
#include "effects/particles/eft_frame_matrix.h"

#include "core/base/math_tables.h"

namespace {

// 65536 / (2 * pi), table units per radian: a half turn of 3.14159 becomes about 32768.
constexpr float kUnits = 10430.378f;

struct SinCos {
  float s, c;
};

SinCos sin_cos(float radians) {
  const int32_t angle = static_cast<int32_t>(kUnits * radians);
  return {MathSin16(angle), MathCos16(angle)};
}

}  // namespace

extern "C" {

const SdkMat4* EftpsFrameBuildMatrix(EftpsFrame* f) {
  const SinCos x = sin_cos(f->rotation.x), y = sin_cos(f->rotation.y), z = sin_cos(f->rotation.z);
  const SdkVec3& k = f->scale;
  SdkMat4& m = f->matrix;
  m.rows[0] = {k.x * y.c * z.c, k.x * y.c * z.s, -k.x * y.s, 0.0f};
  m.rows[1] = {k.y * (x.s * y.s * z.c - x.c * z.s), k.y * (x.s * y.s * z.s + x.c * z.c), k.y * y.c * x.s, 0.0f};
  m.rows[2] = {k.z * (x.c * y.s * z.c + x.s * z.s), k.z * (x.c * y.s * z.s - x.s * z.c), k.z * y.c * x.c, 0.0f};
  m.rows[3] = {f->translation.x, f->translation.y, f->translation.z, 1.0f};
  return &m;
}

}  // extern "C"
