// The camera's timed moves: scripted eye, target, roll and field-of-view moves (mode 2), the
// eye move mode 7 follows and the timed orbit built on them (mode 8).
#include "core/base/math_curves.h"
#include "core/base/math_tables.h"
#include "render3d/view/battle_camera.h"
#include "render3d/view/cam_track.h"

namespace {

constexpr float kUnitsPerDegree = 182.04444f;
constexpr float kOrbitApart = 0.0001f;

// A curve of 0 or more eases in and out over that many frames; a negative one names a kind.
float ease(int32_t counter, int32_t frames, int32_t curve, float start, float end) {
  return curve >= 0 ? MathEaseFloat(counter, frames, curve, start, end)
                    : MathCurveFloat(counter, frames, -curve, start, end);
}

void ease_vec(SdkVec3* out, const CamPointMove& move) {
  if (move.curve >= 0) {
    MathEaseVec(out, move.counter, move.frames, move.curve, &move.start, &move.end);
  } else {
    MathCurveVec(out, move.counter, move.frames, -move.curve, &move.start, &move.end);
  }
}

SdkVec3 transform(const SdkMat4& m, const SdkVec3& p) {
  const SdkVec4* r = m.rows;
  return {p.x * r[0].x + p.y * r[1].x + p.z * r[2].x + r[3].x, p.x * r[0].y + p.y * r[1].y + p.z * r[2].y + r[3].y,
          p.x * r[0].z + p.y * r[1].z + p.z * r[2].z + r[3].z};
}

template <typename Move>
void advance(Move* move) {
  ++move->counter;
  if (move->counter > move->frames) move->active = 0;
}

// A point move: the start while delayed, then eased toward the end; `frame` (null in world
// space) places the local start once and the local end every frame.
void step_point(BattleCamera* cam, CamPointMove* move, SdkVec3* out, uint32_t local_flag, const SdkMat4* frame) {
  if (move->active == 0) return;
  const bool first = (cam->flags & local_flag) == 0;
  if (move->counter < 0) {
    if (frame == nullptr) {
      *out = move->start;
    } else if (first) {
      *out = transform(*frame, move->start);
      move->start = transform(*frame, move->local_start);
      cam->flags |= local_flag;
    }
  } else {
    if (frame != nullptr) {
      if (first) {
        move->start = transform(*frame, move->local_start);
        cam->flags |= local_flag;
      }
      move->end = transform(*frame, move->local_end);
    }
    ease_vec(out, *move);
  }
  advance(move);
  if (move->active == 0) cam->flags &= ~local_flag;
}

// The scripted moves' reference frame: the fighter's two bones, upright, in the view's frame.
const SdkMat4* bone_frame(BattleCamera* cam) {
  CamMatrixFromBones(&cam->view.frame, cam->fighter, cam->bone_a, cam->bone_b, 1);
  return &cam->view.frame;
}

// Returns the move's value in degrees, stepping it; false when it does not run.
bool step_value(CamValueMove* move, float* degrees) {
  if (move->active == 0) return false;
  *degrees = ease(move->counter, move->frames, move->curve, move->start, move->end);
  advance(move);
  return true;
}

int32_t units(float degrees) { return static_cast<int32_t>(degrees * kUnitsPerDegree); }

void step_roll(BattleCamera* cam) {
  float degrees;
  if (step_value(&cam->roll_move, &degrees)) cam->roll = units(degrees);
}

}  // namespace

extern "C" {

// Scripted moves, in the order eye, target, roll, field of view: in world space, or by the
// reference frame rebuilt every frame a point move runs.
void CamStepMoves(BattleCamera* cam) {
  const bool world = (cam->flags & kCamWorldMoves) != 0;
  if (cam->eye_move.active != 0) {
    step_point(cam, &cam->eye_move, &cam->eye, kCamEyeLocal, world ? nullptr : bone_frame(cam));
  }
  if (cam->target_move.active != 0) {
    step_point(cam, &cam->target_move, &cam->target, kCamTargetLocal, world ? nullptr : bone_frame(cam));
  }
  step_roll(cam);
  float half_degrees;
  if (step_value(&cam->fov_move, &half_degrees)) cam->fov = static_cast<int32_t>(kUnitsPerDegree * 2.0f * half_degrees);
}

// Mode 7: the eye follows its move in world space.
void CamFollowEyeMove(BattleCamera* cam) { step_point(cam, &cam->eye_move, &cam->eye, kCamEyeLocal, nullptr); }

// The orbit's eye circles its target at its height and radius; its angle falls by its speed.
void CamStepOrbit(BattleCamera* cam) {
  step_point(cam, &cam->eye_move, &cam->orbit_eye, kCamEyeLocal, nullptr);
  step_point(cam, &cam->target_move, &cam->orbit_target, kCamTargetLocal, nullptr);
  step_roll(cam);
  for (CamScalarMove& move : cam->scalar_moves) {
    if (move.active == 0) continue;
    move.value = ease(move.counter, move.frames, move.curve, move.start, move.end);
    advance(&move);
  }
  const SdkVec3& e = cam->orbit_eye;
  const SdkVec3& t = cam->orbit_target;
  const float dx = e.x - t.x, dy = e.y - t.y, dz = e.z - t.z;
  if (dx * dx + dy * dy + dz * dz < kOrbitApart * kOrbitApart) return;
  CamScalarMove& angle = cam->scalar_moves[1];
  const int32_t b = units(angle.value);
  cam->eye = {e.z * MathSin16(b), e.y, e.z * MathCos16(b)};
  cam->target = t;
  angle.value -= cam->scalar_moves[0].value;
  if (angle.value < -360.0f) angle.value += 360.0f;
  ++cam->orbit_frames;
}

}  // extern "C"
