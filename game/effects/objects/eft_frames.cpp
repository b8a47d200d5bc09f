/*
 * Rebuilds a matrix as an orthonormal frame from its first two axes, reading all input before
 * writing, so out may be the same matrix.
 */
#include "effects/objects/eft_frames.h"

extern "C" void EftOrthonormal(SdkMat4* out, const SdkMat4* m) {
  SdkVec3 x = {m->rows[0].x, m->rows[0].y, m->rows[0].z}, y = {m->rows[1].x, m->rows[1].y, m->rows[1].z}, z;
  sdk_vec3_normalize(&x, &x);
  sdk_vec3_cross(&z, &x, &y);
  sdk_vec3_normalize(&z, &z);
  sdk_vec3_cross(&y, &z, &x);
  const SdkVec4 t = m->rows[3];
  out->rows[0] = {x.x, x.y, x.z, 0.0f};
  out->rows[1] = {y.x, y.y, y.z, 0.0f};
  out->rows[2] = {z.x, z.y, z.z, 0.0f};
  out->rows[3] = t;
}
