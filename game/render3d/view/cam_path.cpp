// A recorded camera path's set-up and its hold.
#include "render3d/view/battle_camera.h"
#include "sdk/vector.h"

namespace {

constexpr int32_t kPointFloats = 3;

// The float count truncated; a NaN, negative or huge count is no keys or the most a path holds.
int32_t key_count(float count) {
  if (!(count > 0.0f)) return 0;
  return count < 2147483520.0f ? static_cast<int32_t>(count) : 2147483520;
}

}  // namespace

extern "C" {

// A path without keys is at its end at once; the start is held within the keys.
void CamSetPath(BattleCamera* cam, const float* count, const float* eye, const float* target, const float* roll,
                const float* fov, int32_t start) {
  GameCamera.path_hold = 0;
  const int32_t keys = key_count(*count);
  const int32_t first = start < 0 ? 0 : start > keys ? keys : start;
  GameCamera.path_keys = keys;
  GameCamera.path_eye = eye + kPointFloats * first;
  GameCamera.path_target = target + kPointFloats * first;
  GameCamera.path_roll = roll + first;
  GameCamera.path_fov = fov + first;
  GameCamera.path_key = first;
  if (keys == 0) cam->flags |= kCamPathEnd;
  cam->path_follow = nullptr;
  sdk_mat4_identity(&cam->path_reference);
  cam->path_origin = {0.0f, 0.0f, 0.0f};
}

void CamSetPathHold(int32_t frames) { GameCamera.path_hold = frames; }

int32_t CamGetPathHold(void) { return GameCamera.path_hold; }

}  // extern "C"
