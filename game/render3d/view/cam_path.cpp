// A recorded camera path: its set-up, its hold and its per-frame step, steered by the stick.
#include "core/base/math_tables.h"
#include "core/platform/pad_input.h"
#include "fighters/chr_slots.h"
#include "render3d/view/battle_camera.h"
#include "sdk/vector.h"

namespace {

constexpr int32_t kPointFloats = 3;
constexpr int32_t kStickDead = 10;
constexpr float kStickFull = 128.0f;
constexpr float kUnitsPerDegree = 182.04444f;

float stick_share(int32_t value) {
  const float share = static_cast<float>(value) / kStickFull;
  return share < 0.0f ? -share : share;
}

int32_t steer_yaw(const BattleCamera* cam, int32_t x) {
  if (x >= -kStickDead && x <= kStickDead) return 0;
  const float limit = cam->path_yaw_limits[x > kStickDead ? 0 : 1];
  int32_t yaw = static_cast<int32_t>(limit * stick_share(x));
  if ((cam->flags & kCamPathYawCapped) != 0 && yaw > static_cast<int32_t>(limit)) yaw = static_cast<int32_t>(limit);
  return yaw;
}

float steer_height(const BattleCamera* cam, int32_t y) {
  const bool capped = (cam->flags & kCamPathHeightCapped) != 0;
  if (y > kStickDead) {
    const float h = cam->path_height_limits[0] * stick_share(y);
    return capped && cam->path_height_limits[0] > h ? cam->path_height_limits[0] : h;
  }
  if (y < -kStickDead) {
    const float h = cam->path_height_limits[1] * stick_share(y);
    return capped && cam->path_height_limits[1] < h ? cam->path_height_limits[1] : h;
  }
  return 0.0f;
}

void steer(BattleCamera* cam) {
  if (ChrGetBySlot(0) == nullptr) return;
  const PadRecord& pad = GamePads.records[0];
  const int32_t yaw = steer_yaw(cam, pad.stick_x);
  const float h = steer_height(cam, pad.stick_y);
  cam->tilt += static_cast<int32_t>(cam->follow_rate * static_cast<float>(yaw - cam->tilt));
  cam->path_height += cam->follow_rate * (h - cam->path_height);
}

SdkVec3 point_at(const float* key) { return {key[0], key[1], key[2]}; }

// The keys at `back` keys behind the path pointers.
void take_keys(BattleCamera* cam, int32_t back) {
  cam->eye = point_at(GameCamera.path_eye - kPointFloats * back);
  cam->target = point_at(GameCamera.path_target - kPointFloats * back);
  cam->roll = static_cast<int32_t>(GameCamera.path_roll[-back] * kUnitsPerDegree);
  cam->fov = static_cast<int32_t>(GameCamera.path_fov[-back] * kUnitsPerDegree);
}

// The eye-to-target vector turned by the pitch about X, then by the tilt about Y.
void aim(BattleCamera* cam) {
  const int32_t pitch = static_cast<int32_t>(cam->path_pitch * kUnitsPerDegree);
  if (cam->tilt == 0 && pitch == 0) return;
  SdkVec3 v;
  sdk_vec3_sub(&v, &cam->target, &cam->eye);
  const float ps = MathSin16(pitch), pc = MathCos16(pitch);
  const SdkVec3 pitched = {v.x, v.y * pc - v.z * ps, v.y * ps + v.z * pc};
  const float ts = MathSin16(cam->tilt), tc = MathCos16(cam->tilt);
  const SdkVec3 turned = {pitched.x * tc + pitched.z * ts, pitched.y, pitched.z * tc - pitched.x * ts};
  sdk_vec3_add(&cam->target, &cam->eye, &turned);
}

SdkVec3 transform_point(const SdkMat4& m, const SdkVec3& p, const SdkVec3& offset) {
  const SdkVec4* r = m.rows;
  return {p.x * r[0].x + p.y * r[1].x + p.z * r[2].x + r[3].x + offset.x,
          p.x * r[0].y + p.y * r[1].y + p.z * r[2].y + r[3].y + offset.y,
          p.x * r[0].z + p.y * r[1].z + p.z * r[2].z + r[3].z + offset.z};
}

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

extern "C" {

// One path frame: steering, the hold, the next key (the last one held at the end), the aim,
// then the reference frame. A path of no keys keeps the camera where it is.
void CamStepPath(BattleCamera* cam) {
  steer(cam);
  if (GameCamera.path_hold < 0) ++GameCamera.path_hold;
  if (GameCamera.path_hold > 0) {
    --GameCamera.path_hold;
    return;
  }
  if (GameCamera.path_key >= GameCamera.path_keys) {
    cam->flags |= kCamPathEnd;
    if (GameCamera.path_keys == 0) return;
    take_keys(cam, 1);
  } else {
    take_keys(cam, 0);
    GameCamera.path_eye += kPointFloats;
    GameCamera.path_target += kPointFloats;
    ++GameCamera.path_roll;
    ++GameCamera.path_fov;
    ++GameCamera.path_key;
  }
  aim(cam);
  if (cam->path_follow != nullptr) cam->path_reference = *cam->path_follow;
  cam->eye = transform_point(cam->path_reference, cam->eye, cam->path_origin);
  cam->target = transform_point(cam->path_reference, cam->target, cam->path_origin);
  cam->eye.y += cam->path_height;
}

}  // extern "C"
