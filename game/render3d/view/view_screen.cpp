// Whether a sphere may be seen by a view, and where a world point lands on the screen.
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "render3d/view/view_camera.h"
#include "sdk/gum.h"

namespace {

constexpr float kScreenCentreX = 240.0f, kScreenCentreY = 136.0f;

// Treats `v` as a row vector, so chained calls apply their matrices from the innermost outwards:
// model, view, projection.
SdkVec4 times(const SdkVec4& v, const SdkMat4& m) {
  const SdkVec4* r = m.rows;
  return {v.x * r[0].x + v.y * r[1].x + v.z * r[2].x + v.w * r[3].x,
          v.x * r[0].y + v.y * r[1].y + v.z * r[2].y + v.w * r[3].y,
          v.x * r[0].z + v.y * r[1].z + v.z * r[2].z + v.w * r[3].z,
          v.x * r[0].w + v.y * r[1].w + v.z * r[2].w + v.w * r[3].w};
}

}  // namespace

extern "C" {

int ViewIsPointVisible(const ViewCamera* view, const SdkVec3* point, float radius) {
  SdkVec3 q;
  MtxTransformPoint(&q, &view->world, point);
  // Rejects a sphere only when it lies wholly beyond a limit; one that just touches still counts
  // as seen. With near_z 0.35 and radius 1, a z of -0.5 passes and -0.7 does not.
  if (view->near_z > q.z + radius || q.z - radius > view->far_z) return 0;
  const SdkVec3& left = view->planes[kViewLeft];
  const SdkVec3& right = view->planes[kViewRight];
  // The normals point outwards, so a product above the radius puts the whole sphere outside that
  // side.
  if (radius < q.x * left.x + q.z * left.z || radius < q.x * right.x + q.z * right.z) return 0;
  const SdkVec3& top = view->planes[kViewTop];
  const SdkVec3& bottom = view->planes[kViewBottom];
  if (radius < q.y * top.y + q.z * top.z || radius < q.y * bottom.y + q.z * bottom.z) return 0;
  return 1;
}

void ViewPointToScreen(float* out, const SdkVec3* point) {
  SdkMat4 projection, view, model;
  gum_get_matrix(GUM_PROJECTION, &projection);
  gum_get_matrix(GUM_VIEW, &view);
  gum_get_matrix(GUM_MODEL, &model);
  const SdkVec4 c = times(times(times({point->x, point->y, point->z, 1.0f}, model), view), projection);
  // A point in the eye's plane has no screen position: it is given the centre.
  if (c.w == 0.0f) {
    out[0] = kScreenCentreX;
    out[1] = kScreenCentreY;
    return;
  }
  // Halving turns the clip range -1 to 1 into one screen span: with screen_right 479, x / w = 1
  // lands at 479.5 and -1 at 0.5.
  const float a = 1.0f / (2.0f * c.w);
  const ProjectionBlock& block = *GameSysWork.projection;
  out[0] = kScreenCentreX + block.screen_right * c.x * a;
  // Subtracted because screen y grows downwards.
  out[1] = kScreenCentreY - block.screen_bottom * c.y * a;
}

void ViewSetRect(void*, const int32_t*) {}

}  // extern "C"
