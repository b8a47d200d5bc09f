// The view's per-frame step: the pad's free camera (orbit, pan, dolly, zoom, roll), the
// follow of the requested eye, target, roll and field of view, and the matrix update.
#include "core/base/math_utils.h"
#include "core/platform/pad_input.h"
#include "render3d/view/view_camera.h"
#include "sdk/math.h"

namespace {

constexpr float kUnitsPerDegree = 182.04444f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;
// A raw stick value of 128 becomes 1.0, the unit in which the speeds below are given.
constexpr float kStickScale = 128.0f;
constexpr uint32_t kLeftTrigger = 0x100, kRightTrigger = 0x200;
constexpr float kFovChange = 0.0001f;

const SdkVec3 kWorldUp = {0.0f, 1.0f, 0.0f};

SdkVec3 xyz(const SdkVec4& v) { return {v.x, v.y, v.z}; }
// Leaves w alone: ViewRequestDistance counts it, and ViewInit's zeros there keep that a plain 3D
// distance.
void set_xyz(SdkVec4& out, const SdkVec3& v) { out.x = v.x, out.y = v.y, out.z = v.z; }

SdkVec3 along(const SdkVec3& from, const SdkVec3& v, float k) { return {from.x + v.x * k, from.y + v.y * k, from.z + v.z * k}; }

SdkVec3 rotated(const SdkVec3& v, const SdkVec3& axis, float degrees) {
  SdkMat4 r;
  MtxAxisAngle(&r, &axis, static_cast<int32_t>(kUnitsPerDegree * degrees));
  SdkVec3 out;
  MtxRotateVector(&out, &r, &v);
  return out;
}

float stick(int16_t value) { return static_cast<float>(value) / kStickScale; }

// Both triggers zoom and roll; the right alone pans, the left alone dollies.
void one_pad(ViewCamera* view, const PadRecord& pad) {
  const float x = stick(pad.stick_x), y = stick(pad.stick_y);
  const uint32_t triggers = pad.buttons & (kLeftTrigger | kRightTrigger);
  if (triggers == 0) ViewOrbit(view, x, y);
  if (triggers == kRightTrigger) ViewPan(view, x, y);
  if (triggers == kLeftTrigger) ViewDolly(view, y);
  if (triggers == (kLeftTrigger | kRightTrigger)) {
    ViewZoomFov(view, y);
    ViewRollBy(view, x);
  }
}

// The second pad's two sticks: the first orbits with no trigger; the second pans with no
// trigger, dollies with either one and zooms and rolls with both.
void two_sticks(ViewCamera* view, const PadRecord& pad) {
  const float x2 = stick(pad.second_stick_x), y2 = stick(pad.second_stick_y);
  const uint32_t triggers = pad.buttons & (kLeftTrigger | kRightTrigger);
  if (triggers == 0) {
    ViewOrbit(view, stick(pad.stick_x), stick(pad.stick_y));
    ViewPan(view, x2, y2);
  } else if (triggers == (kLeftTrigger | kRightTrigger)) {
    ViewZoomFov(view, y2);
    ViewRollBy(view, x2);
  } else {
    ViewDolly(view, y2);
  }
}

// Covers the share `rate` of what remains, so at 0.2 a gap of 10 shrinks to 8, then 6.4. Roll and
// field of view are not eased but taken over at once.
void follow(ViewCamera* view, float rate) {
  const SdkVec3 eye = view->eye, target = view->target;
  const SdkVec3 to_eye = {view->requested_eye.x - eye.x, view->requested_eye.y - eye.y, view->requested_eye.z - eye.z};
  const SdkVec3 to_target = {view->requested_target.x - target.x, view->requested_target.y - target.y,
                             view->requested_target.z - target.z};
  view->eye = along(eye, to_eye, rate);
  view->target = along(target, to_target, rate);
  // Has to compare before fov is overwritten below. A smaller change is still copied, but does not
  // rebuild the window.
  if (fabsf(view->requested_fov - view->fov) >= kFovChange) view->flags |= kViewWindowStale;
  view->roll = view->requested_roll;
  view->fov = view->requested_fov;
}

void snap(ViewCamera* view) {
  view->eye = xyz(view->requested_eye);
  view->target = xyz(view->requested_target);
  if (view->requested_fov != view->fov) view->flags |= kViewWindowStale;
  view->roll = view->requested_roll;
  view->fov = view->requested_fov;
}

}  // namespace

extern "C" {

void ViewStep(ViewCamera* view) {
  // A held view skips the matrix update as well, so its pending flags wait too.
  if ((view->flags & kViewHeld) != 0) return;
  if ((view->flags & kViewPad) != 0) {
    if ((view->flags & kViewSecondPad) != 0) {
      two_sticks(view, GamePads.records[1]);
    } else {
      one_pad(view, GamePads.records[0]);
    }
  }
  // kViewSmooth wins when both bits are set, and ViewInit sets it, so it must be cleared for
  // kViewSmoothFov to act.
  if ((view->flags & kViewSmooth) != 0) {
    follow(view, view->follow_rate);
  } else if ((view->flags & kViewSmoothFov) != 0) {
    const float d = ViewDistance(view);
    const float share = (d - 1.5f) / 3.0f;
    // The field of view widens with distance, from about 10 degrees at 1.5 or nearer to 50 at 4.5:
    // a distance of 3 gives a share of 0.5 and 30 degrees. This replaces whatever ViewZoomFov
    // requested.
    view->requested_fov = d > 4.5f ? 50.0f : 10.0f + 40.0f * (share > 0.0001f ? share : 0.0001f);
    follow(view, view->follow_rate);
  } else {
    snap(view);
  }
  // Comes after the follow so that the reset values win. The -1 skips ViewInit's own matrix
  // update, which the call below makes, and being nonzero it leaves the pad control on.
  if ((view->flags & kViewReinit) != 0) {
    view->flags &= ~kViewReinit;
    ViewInit(view, -1);
  }
  ViewUpdateMatrices(view);
}

void ViewOrbit(ViewCamera* view, float x, float y) {
  if (x == 0.0f && y == 0.0f) return;
  SdkVec3 dir;
  ViewGetRequestDir(view, &dir);
  float cosine = sdk_vec3_dot(&dir, &kWorldUp);
  // Rounding can push the product just past 1, where acosf gives NaN.
  cosine = cosine > 1.0f ? 1.0f : cosine < -1.0f ? -1.0f : cosine;
  const float a = acosf(cosine) * kDegreesPerRadian;
  float d = -4.0f * y;
  // `a` is the angle from straight up, and a + d is held to 1 to 179 degrees, because at the
  // vertical the cross product for `side` vanishes. With a = 178 and y = -1, d is cut from 4 to 1.
  if (a + d > 179.0f) d = 179.0f - a;
  if (a + d < 1.0f) d = 1.0f - a;
  SdkVec3 side;
  sdk_vec3_cross(&side, &kWorldUp, &dir);
  sdk_vec3_normalize(&side, &side);
  dir = rotated(dir, side, d);
  dir = rotated(dir, kWorldUp, 4.0f * x);
  // Measured before the requested eye is written, so the orbit keeps its radius.
  const float distance = ViewRequestDistance(view);
  set_xyz(view->requested_eye, along(xyz(view->requested_target), dir, -distance));
}

void ViewPan(ViewCamera* view, float x, float y) {
  if (x == 0.0f && y == 0.0f) return;
  const float half = view->requested_fov * kRadiansPerDegree / 2.0f;
  // Twice the distance times the tangent of the half angle is the height seen at the target, so an
  // input of 1 moves by 2% of it: about 0.045 at distance 2.5 and 48 degrees.
  const float k = 0.02f * ViewRequestDistance(view) * (sinf(half) / cosf(half)) * 2.0f;
  SdkVec3 right, up;
  ViewGetRight(view, &right);
  ViewGetUp(view, &up);
  const SdkVec3 offset = along({right.x * k * -x, right.y * k * -x, right.z * k * -x}, up, k * -y);
  // Target and eye shift by one offset, worked out before either is written, so direction and
  // distance are kept.
  set_xyz(view->requested_target, along(xyz(view->requested_target), offset, 1.0f));
  set_xyz(view->requested_eye, along(xyz(view->requested_eye), offset, 1.0f));
}

void ViewDolly(ViewCamera* view, float y) {
  if (y == 0.0f) return;
  SdkVec3 dir;
  ViewGetRequestDir(view, &dir);
  // Scales the distance instead of adding to it, so steps shrink near the target: y = -1 takes 10
  // to 9.5.
  const float distance = ViewRequestDistance(view) * (1.0f + 0.05f * y);
  set_xyz(view->requested_eye, along(xyz(view->requested_target), dir, -distance));
}

void ViewZoomFov(ViewCamera* view, float y) {
  if (y == 0.0f) return;
  const float fov = view->requested_fov + 0.5f * y;
  // Changes only the request, limited to 3 to 160 degrees; follow or snap later copies it and
  // marks the window stale.
  view->requested_fov = fov < 3.0f ? 3.0f : fov > 160.0f ? 160.0f : fov;
}

void ViewRollBy(ViewCamera* view, float x) {
  if (x == 0.0f) return;
  view->requested_roll += -1.5f * x;
}

}  // extern "C"
