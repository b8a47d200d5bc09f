// The camera's hand-over to its view: requested eye, target, field of view and roll at the
// follow rate, the view's step, then the shake on the current view matrix.
#include "render3d/view/battle_camera.h"

namespace {

constexpr float kDegreesPerUnit = 0.005493164f;
constexpr float kSlowFollow = 0.2f;

float follow_rate(BattleCamera* cam) {
  if ((cam->flags & kCamAlwaysSnap) != 0) return 1.0f;
  if ((cam->flags & kCamSnapOnce) != 0) {
    cam->flags &= ~kCamSnapOnce;
    return 1.0f;
  }
  if ((cam->flags & kCamFollowSlow) != 0) {
    cam->flags &= ~kCamFollowSlow;
    return kSlowFollow;
  }
  return cam->follow_rate;
}

void set_point(SdkVec4* out, const SdkVec3& point) {
  out->x = point.x;
  out->y = point.y;
  out->z = point.z;
}

}  // namespace

extern "C" {

void CamApply(BattleCamera* cam) {
  const float rate = follow_rate(cam);
  ViewCamera& view = cam->view;
  const bool pad = (view.flags & kViewPad) != 0;
  if (!pad) {
    set_point(&view.requested_eye, cam->eye);
    set_point(&view.requested_target, cam->target);
    view.requested_fov = static_cast<float>(cam->fov) / 2.0f * kDegreesPerUnit;
    view.requested_roll = static_cast<float>(cam->roll) * kDegreesPerUnit;
    view.follow_rate = rate;
  }
  view.flags = (view.flags & ~kViewSmoothFov) | kViewSmooth;
  ViewStep(&view);
  if (pad) {
    cam->eye = {view.requested_eye.x, view.requested_eye.y, view.requested_eye.z};
    cam->target = {view.requested_target.x, view.requested_target.y, view.requested_target.z};
  }
  if ((cam->flags & kCamShakeOff) == 0) CamStepShake(cam);
}

}  // extern "C"
