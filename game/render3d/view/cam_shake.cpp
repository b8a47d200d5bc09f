// The camera's shakes: requested, kept when stronger than what remains, stopped.
#include "core/base/math_curves.h"
#include "render3d/view/battle_camera.h"

namespace {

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
