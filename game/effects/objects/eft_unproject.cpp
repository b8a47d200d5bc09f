/*
 * Carries a 2D screen point back into world space by undoing the viewport, the projection and the
 * view in that order, and supplies the general matrix inverse this needs. Points are row vectors,
 * so a matrix stands on the right and its fourth row is the translation. The projection and view
 * come from the current gum matrices, so the result depends on what is loaded at the moment of the
 * call. No perspective divide is made: w is put back to 1 between the stages.
 */
#include "effects/objects/eft_unproject.h"

#include "core/base/sys_work.h"
#include "core/platform/platform.h"
#include "effects/common/eft_rigid_inverse.h"
#include "sdk/gum.h"

namespace {

constexpr float kViewportShift = 2047.0f, kScreenShift = 2048.0f, kWiden = 2.1f;
constexpr float kCentreX = 240.0f, kCentreY = 136.0f;

float* at(SdkMat4* m, int r) { return &m->rows[r].x; }
const float* at(const SdkMat4* m, int r) { return &m->rows[r].x; }

// The row vector p times m.
SdkVec4 times(const SdkVec4& p, const SdkMat4& m) {
  const float in[4] = {p.x, p.y, p.z, p.w};
  float out[4] = {0, 0, 0, 0};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) out[c] += in[r] * at(&m, r)[c];
  }
  return {out[0], out[1], out[2], out[3]};
}

}  // namespace

extern "C" {

// The source is copied into m before anything is written, so out and src may be the same matrix.
// inv gathers the signed 3 x 3 minors, already transposed, and only the last loop scales them.
void EftMatInverse(SdkMat4* out, const SdkMat4* src) {
  float m[16], inv[16];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) m[4 * r + c] = at(src, r)[c];
  }
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first row of m with the cofactors already sitting in the first column of
  // inv, so no further minors are needed.
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  const float k = det != 0.0f ? 1.0f / det : 0.0f;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) at(out, r)[c] = inv[4 * r + c] * k;
  }
}

void EftUnprojectScreen(SdkVec4* out, float sx, float sy) {
  SdkMat4 projection, view;
  gum_get_matrix(GUM_PROJECTION, &projection);
  gum_get_matrix(GUM_VIEW, &view);
  const ProjectionBlock& block = *GameSysWork.projection;
  const float w = block.screen_right, h = block.screen_bottom, z = block.depth_limit;
  SdkMat4 viewport;
  sdk_mat4_identity(&viewport);
  viewport.rows[0].x = w / 2.0f;
  viewport.rows[1].y = h / 2.0f;
  viewport.rows[2].z = -(z - 1.0f) / 2.0f;
  viewport.rows[3] = {kViewportShift, kViewportShift, z / 2.0f, 1.0f};
  // Turns over y and z in every row, the translation included. The z flip is answered by negating
  // row 2 of the projection below, so those two must change together; the y flip has no
  // counterpart and stays in the result.
  for (SdkVec4& row : view.rows) {
    row.y = -row.y;
    row.z = -row.z;
  }
  projection.rows[2].z = -projection.rows[2].z;
  projection.rows[2].w = -projection.rows[2].w;
  SdkMat4 inv_viewport, inv_projection, inv_view, rigid;
  EftMatInverse(&inv_viewport, &viewport);
  EftMatInverse(&inv_projection, &projection);
  EftRigidInverse(&rigid, &projection);
  inv_projection.rows[2].z = rigid.rows[2].z;
  // The w entries set here and on the next line feed only the resulting w, which is reset to 1
  // after the product.
  inv_projection.rows[2].w = 0.0f;
  inv_projection.rows[3].w = 1.0f;
  EftMatInverse(&inv_view, &view);
  // At 240, 136 both x and y become 2048; the viewport's inverse takes off 2047 and divides the 1
  // that is left by half the screen's width or height. Each point enters with the same z of 0.
  SdkVec4 p = {sx - kCentreX + kScreenShift, sy - kCentreY + kScreenShift, 0.0f, 1.0f};
  p = times(p, inv_viewport);
  p.w = 1.0f;
  p.x *= kWiden;
  p.y *= kWiden;
  p = times(p, inv_projection);
  p.w = 1.0f;
  *out = times(p, inv_view);
}

}  // extern "C"
