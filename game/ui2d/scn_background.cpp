// The scrolling background: offset, tilt and spin-speed tweens, the spin, and the stage
// model's root turned by them and placed at the view's position plus the offset.
#include "battle/battle_state.h"
#include "core/base/math_rotations.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/view/view_camera.h"
#include "sdk/string.h"
#include "ui2d/scn_motion.h"
#include "ui2d/scn_scene.h"

namespace {

// One angle unit is 360 / 65536 of a degree, so a full turn is 65536 units and 16384 units give 90
// degrees.
constexpr float kAngleToDegrees = 0.005493164f;
constexpr uint32_t kRootUpdate = 2;

// Builds the root matrix from scratch each call, spin about y first and tilt about z second, so no
// rounding error builds up in the matrix. Nothing is written when the stage model, its root node
// or that node's matrix is absent.
void place_stage(const ScnGame& game) {
  auto* model = reinterpret_cast<ModelInstance*>(GameBattle.stage_object);
  if (model == nullptr || MdlNodeState(model, 0) == nullptr) return;
  float* node = MdlNodeLocalMatrix(model, 0);
  if (node == nullptr) return;
  SdkMat4 identity = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  SdkMat4 spun, turned;
  MathMatRotY(&spun, &identity, ScnDegreesAngle(game.spin));
  // The tilt is already stored in angle units and only needs its sign turned, while the spin is
  // kept in degrees and is converted above.
  MathMatRotZ(&turned, &spun, -static_cast<int32_t>(game.tilt));
  SdkVec3 base = {0.0f, 0.0f, 0.0f};
  if (ViewCamera* view = ViewGetCurrent(); view != nullptr) {
    const SdkMat4* m = ViewMatrix(view);
    base = {m->rows[3].x, m->rows[3].y, m->rows[3].z};
  }
  // Row 3 is the translation. Adding the view's position makes the stage travel with the view;
  // without a current view the offset is taken from the world origin.
  turned.rows[3] = {base.x + game.offset.x, base.y + game.offset.y, base.z + game.offset.z, 1.0f};
  memcpy(node, &turned, sizeof turned);
  memcpy(model->matrices[3], &turned, sizeof turned);
  if (model->model != nullptr) GmoUpdate(model->model, kRootUpdate);
}

}  // namespace

extern "C" {

void ScnBackgroundStep(void) {
  ScnGame* game = GameScn.game;
  if (game == nullptr) return;
  // The step that ends a tween still writes its value before the flag is cleared, so the offset
  // keeps its last value afterwards.
  if (game->offset_active != 0 &&
      ScnTweenVecStep(&game->offset_tween, &game->offset, &game->offset_start, &game->offset_end) != 0)
    game->offset_active = 0;
  // The tilt tween runs in degrees but the record holds angle units: 90 degrees is stored as
  // 16383, because the conversion truncates.
  if (game->tilt_active != 0) {
    float degrees = 0.0f;
    if (ScnTweenFloatStep(&game->tilt_tween, &degrees, game->tilt_start, game->tilt_end) != 0) game->tilt_active = 0;
    game->tilt = static_cast<float>(ScnDegreesAngle(degrees));
  }
  if (game->speed_active != 0 &&
      ScnTweenFloatStep(&game->speed_tween, &game->spin_speed, game->speed_start, game->speed_end) != 0)
    game->speed_active = 0;
  // The speed is in degrees per step and is added even when no speed tween runs, so the stage
  // keeps turning at the last speed reached.
  game->spin += game->spin_speed;
  place_stage(*game);
}

void ScnOffsetTween(const SdkVec3* start, const SdkVec3* end, int32_t frames, int32_t ease) {
  ScnGame* game = GameScn.game;
  if (game == nullptr) return;
  // A null start continues from the current offset. The end is read unconditionally and must be
  // given.
  game->offset_start = start != nullptr ? *start : game->offset;
  game->offset_end = *end;
  ScnTweenStart(&game->offset_tween, frames, ease);
  game->offset_active = 1;
}

float ScnTiltDegrees(const ScnGame* game) { return game->tilt * kAngleToDegrees; }

void ScnTiltTween(float start_degrees, float end_degrees, int32_t frames, int32_t ease) {
  ScnGame* game = GameScn.game;
  if (game == nullptr) return;
  game->tilt_start = start_degrees;
  game->tilt_end = end_degrees;
  ScnTweenStart(&game->tilt_tween, frames, ease);
  game->tilt_active = 1;
}

void ScnSpinSpeedTween(float start, float end, int32_t frames, int32_t ease) {
  ScnGame* game = GameScn.game;
  if (game == nullptr) return;
  game->speed_start = start;
  game->speed_end = end;
  game->spin_speed = start;
  ScnTweenStart(&game->speed_tween, frames, ease);
  game->speed_active = 1;
}

}  // extern "C"
