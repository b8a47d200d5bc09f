// The camera's shakes: requested, kept when stronger than what remains, stepped on the
// current view matrix, stopped.
#include "core/base/math_curves.h"
#include "core/base/math_tables.h"
#include "render3d/view/battle_camera.h"

namespace {

constexpr float kUnitsPerDegree = 182.04444f;
constexpr int32_t kSwayDegrees = 154, kBobDegrees = 138;

void add_row(SdkVec4* to, const SdkVec4& row, float scale) {
  to->x += row.x * scale;
  to->y += row.y * scale;
  to->z += row.z * scale;
}

float remaining(const BattleCamera* cam, float amplitude) {
  return MathCurveFloat(cam->shake_counter, cam->shake_frames, cam->shake_curve, amplitude, 0.0f);
}

}  // namespace

extern "C" {

// A shake of no frames would never end: none starts.
void CamRequestShake(BattleCamera* cam, int32_t frames, int32_t curve, float horizontal, float vertical) {
  if (frames <= 0) return;
  if ((cam->flags & kCamShaking) != 0 &&
      horizontal + vertical < remaining(cam, cam->shake_horizontal) + remaining(cam, cam->shake_vertical)) {
    return;
  }
  cam->flags |= kCamShaking;
  cam->shake_frames = frames;
  cam->shake_horizontal = horizontal;
  cam->shake_vertical = vertical;
  cam->shake_curve = curve;
  cam->shake_counter = 0;
}

void CamStopShake(BattleCamera* cam) {
  cam->flags &= ~kCamShaking;
  cam->shake_frames = 0;
  cam->shake_horizontal = 0.0f;
  cam->shake_vertical = 0.0f;
  cam->shake_curve = 0;
  cam->shake_counter = 0;
}

}  // extern "C"

extern "C" {

// The view matrix sways along its right row and bobs along its up row, the amplitudes fading
// by the shake's curve. With no current view nothing moves: the shared unit matrix stays one.
void CamStepShake(BattleCamera* cam) {
  if ((cam->flags & kCamShaking) == 0) return;
  const int32_t n = cam->shake_counter;
  ViewCamera* view = ViewGetCurrent();
  if (view != nullptr) {
    const float a = MathCos16(static_cast<int32_t>(kUnitsPerDegree * static_cast<float>(kSwayDegrees * n))) *
                    remaining(cam, cam->shake_horizontal);
    const float b = MathSin16(static_cast<int32_t>(kUnitsPerDegree * static_cast<float>(kBobDegrees * n))) *
                    remaining(cam, cam->shake_vertical);
    SdkMat4& m = view->view;
    add_row(&m.rows[3], m.rows[0], a);
    add_row(&m.rows[3], m.rows[1], b);
  }
  ++cam->shake_counter;
  if (cam->shake_counter >= cam->shake_frames) cam->flags &= ~kCamShaking;
}

}  // extern "C"
