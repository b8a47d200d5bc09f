/*
 * Captures the view once per particle pass, so that all quads of the pass are turned and measured
 * against the same camera. EftPassBegin must run before any quad is filled, because the quad
 * writer reads its matrices from the shared GameEftPass. The stamp runs on from pass to pass.
 */
#include "effects/particles/eft_draw_state.h"

#include "render3d/view/view_camera.h"
#include "sdk/gum.h"

EftPassState GameEftPass;

namespace {

// The inverse of an affine matrix in rows (axes, then translation).
void affine_inverse(SdkMat4* out, const SdkMat4& m) {
  const SdkVec4 &a = m.rows[0], &b = m.rows[1], &c = m.rows[2], &t = m.rows[3];
  const float c00 = b.y * c.z - b.z * c.y, c01 = a.z * c.y - a.y * c.z, c02 = a.y * b.z - a.z * b.y;
  const float c10 = b.z * c.x - b.x * c.z, c11 = a.x * c.z - a.z * c.x, c12 = a.z * b.x - a.x * b.z;
  const float c20 = b.x * c.y - b.y * c.x, c21 = a.y * c.x - a.x * c.y, c22 = a.x * b.y - a.y * b.x;
  const float det = a.x * c00 + a.y * c10 + a.z * c20;
  // A matrix without an inverse gives zero axes instead of infinities.
  const float k = det != 0.0f ? 1.0f / det : 0.0f;
  out->rows[0] = {c00 * k, c01 * k, c02 * k, 0.0f};
  out->rows[1] = {c10 * k, c11 * k, c12 * k, 0.0f};
  out->rows[2] = {c20 * k, c21 * k, c22 * k, 0.0f};
  const SdkVec4* r = out->rows;
  // Needs the three rows above, since the translation is carried through the inverse axes and
  // negated: a plain shift by (5, 0, 0) becomes (-5, 0, 0).
  out->rows[3] = {-(t.x * r[0].x + t.y * r[1].x + t.z * r[2].x), -(t.x * r[0].y + t.y * r[1].y + t.z * r[2].y),
                  -(t.x * r[0].z + t.y * r[1].z + t.z * r[2].z), 1.0f};
}

SdkVec4 scaled(const SdkVec4& v, float k) { return {v.x * k, v.y * k, v.z * k, 0.0f}; }

}  // namespace

void EftPassBegin(void) {
  EftPassState& s = GameEftPass;
  gum_get_matrix(GUM_VIEW, &s.view);
  affine_inverse(&s.view_inverse, s.view);
  s.sx = s.sy = 1.0f;
  s.camera = ViewGetCurrent();
  SdkMat4 axes;
  sdk_mat4_identity(&axes);
  if (s.camera != nullptr) axes = s.camera->world;
  sdk_mat4_identity(&s.billboard);
  sdk_mat4_identity(&s.face_camera);
  // Negating X and Z together is a half turn about Y, while the billboard negates X alone and so
  // mirrors.
  s.billboard.rows[0] = s.face_camera.rows[0] = scaled(axes.rows[0], -1.0f);
  s.billboard.rows[1] = s.face_camera.rows[1] = scaled(axes.rows[1], 1.0f);
  s.billboard.rows[2] = scaled(axes.rows[2], 1.0f);
  s.face_camera.rows[2] = scaled(axes.rows[2], -1.0f);
}

void EftPassNextStamp(void) {
  // 255 wraps to 0 and is replaced by 1, so a frame whose stamp is 0 never passes for built.
  if (++GameEftPass.stamp == 0) GameEftPass.stamp = 1;
}
