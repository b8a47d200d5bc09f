// The inverse of a rigid matrix: rows 0-2 transposed, the translation taken back through them.
#pragma once

#include "sdk/vector.h"

inline void EftRigidInverse(SdkMat4* out, const SdkMat4* m) {
  const SdkVec3 axes[3] = {{m->rows[0].x, m->rows[0].y, m->rows[0].z},
                           {m->rows[1].x, m->rows[1].y, m->rows[1].z},
                           {m->rows[2].x, m->rows[2].y, m->rows[2].z}};
  const SdkVec3 t = {m->rows[3].x, m->rows[3].y, m->rows[3].z};
  out->rows[0] = {axes[0].x, axes[1].x, axes[2].x, 0.0f};
  out->rows[1] = {axes[0].y, axes[1].y, axes[2].y, 0.0f};
  out->rows[2] = {axes[0].z, axes[1].z, axes[2].z, 0.0f};
  out->rows[3] = {-sdk_vec3_dot(&t, &axes[0]), -sdk_vec3_dot(&t, &axes[1]), -sdk_vec3_dot(&t, &axes[2]), 1.0f};
}
