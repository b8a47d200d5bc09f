// The camera's timed moves: scripted eye, target, roll and field-of-view moves (mode 2) and
// the timed orbit built on them (mode 8).
#include "core/base/math_curves.h"
#include "core/base/math_tables.h"
#include "render3d/view/battle_camera.h"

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

template <typename Move>
void advance(Move* move) {
  ++move->counter;
  if (move->counter > move->frames) move->active = 0;
}

// A point move in world space: the start while delayed, then eased toward the end.
void step_point(BattleCamera* cam, CamPointMove* move, SdkVec3* out, uint32_t local_flag) {
  if (move->active == 0) return;
  if (move->counter < 0) {
    *out = move->start;
  } else {
    ease_vec(out, *move);
  }
  advance(move);
  if (move->active == 0) cam->flags &= ~local_flag;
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

// Scripted moves in world space, in the order eye, target, roll, field of view.
void CamStepMoves(BattleCamera* cam) {
  if ((cam->flags & kCamWorldMoves) != 0) {
    step_point(cam, &cam->eye_move, &cam->eye, kCamEyeLocal);
    step_point(cam, &cam->target_move, &cam->target, kCamTargetLocal);
  }
  step_roll(cam);
  float half_degrees;
  if (step_value(&cam->fov_move, &half_degrees)) cam->fov = static_cast<int32_t>(kUnitsPerDegree * 2.0f * half_degrees);
}

// The orbit's eye circles its target at its height and radius; its angle falls by its speed.
void CamStepOrbit(BattleCamera* cam) {
  step_point(cam, &cam->eye_move, &cam->orbit_eye, kCamEyeLocal);
  step_point(cam, &cam->target_move, &cam->orbit_target, kCamTargetLocal);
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
