/*
 * Advances tweens, paths and rotations by one frame per call, and converts positions and angles
 * into the units used by the screen and the layout parts. The progress lives in the caller's
 * records: ScnTweenStart fills a tween, the step functions count it up, and their result tells the
 * caller when to stop. Angles appear both as float degrees and as integers with 65536 units to the
 * turn. The screen position and the broadcast also depend on the shared GameSysWork.
 */
#include "ui2d/scn_motion.h"

#include "core/base/math_curves.h"
#include "core/base/math_tables.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "render3d/view/view_camera.h"
#include "ui2d/layout_part.h"
#include "ui2d/layout_tracks.h"

namespace {

constexpr float kDegreesToAngle = 182.044f;
constexpr float kAngleToDegrees = 360.0f / 65536.0f;
constexpr float kWorldUnit = 0.01f;
constexpr float kPercent = 100.0f;

int ease_of(const ScnTween& tween) { return tween.ease; }

}  // namespace

extern "C" {

void ScnTweenStart(ScnTween* tween, int32_t frames, int32_t ease) {
  tween->frame = 0;
  tween->frames = frames;
  // An ease over half the length is cut so that easing in and out cannot overlap: 15 in a 20-frame
  // tween becomes 10. Negative values pass through, as they select a curve.
  tween->ease = ease >= 0 && ease > frames / 2 ? frames / 2 : ease;
}

int ScnTweenVecStep(ScnTween* tween, SdkVec3* out, const SdkVec3* start, const SdkVec3* end) {
  // The frame rises before the value is computed, so the first call yields frame 1 and the last
  // one yields exactly the full length. A length of 0 ends on the first call.
  tween->frame += 1;
  if (ease_of(*tween) >= 0) {
    MathEaseVec(out, tween->frame, tween->frames, tween->ease, start, end);
  } else {
    // A negative ease is a curve number with its sign turned: -3 selects curve 3.
    MathCurveVec(out, tween->frame, tween->frames, -tween->ease, start, end);
  }
  return tween->frame >= tween->frames ? 1 : 0;
}

int ScnTweenFloatStep(ScnTween* tween, float* out, float start, float end) {
  tween->frame += 1;
  *out = ease_of(*tween) >= 0 ? MathEaseFloat(tween->frame, tween->frames, tween->ease, start, end)
                              : MathCurveFloat(tween->frame, tween->frames, -tween->ease, start, end);
  return tween->frame >= tween->frames ? 1 : 0;
}

int ScnPathStep(SdkVec3* out, const SdkVec3* waypoints, int32_t* index, int32_t count, float* progress, float speed) {
  const int32_t i = *index;
  if (count < 3 || count > kScnWaypoints || i < 0 || i >= count) return -1;
  // The ends repeat a waypoint in place of the missing neighbour. With four waypoints, index 0
  // blends 0, 0, 1, index 2 blends 1, 2, 3 and index 3 blends 2, 3, 3.
  const SdkVec3* a = &waypoints[i == 0 ? 0 : i - 1];
  const SdkVec3* b = &waypoints[i];
  const SdkVec3* c = &waypoints[i == 0 ? 1 : (i == count - 1 ? i : i + 1)];
  MathSplineBlend(out, a, b, c, *progress);
  *progress += speed;
  // The excess carries over so the speed stays even across waypoints: 0.9 plus 0.25 continues at
  // 0.15 on the next index. A progress of exactly 1.0 still belongs to the current one.
  if (*progress > 1.0f) {
    *progress -= 1.0f;
    *index = i + 1;
  }
  return *index < count ? 1 : 0;
}

int ScnRotationStep(int32_t mode, SdkVec3* angles, const SdkVec3* spin, const SdkVec3* start, const SdkVec3* end,
                    ScnTween* tween) {
  // The result is inverted here: a tween step reports 1 when finished, a rotation step reports 0.
  if (mode == kScnRotTween) return ScnTweenVecStep(tween, angles, start, end) ? 0 : 1;
  if (mode != kScnRotSpin) return 1;
  angles->x += spin->x;
  angles->y += spin->y;
  angles->z += spin->z;
  // Without a positive length the spin has no end and the mode stays on.
  if (tween->frames <= 0) return 1;
  tween->frame += 1;
  return tween->frame >= tween->frames ? 0 : 1;
}

void ScnScreenPos(SdkVec3* screen, const SdkVec3* position) {
  // Without a projection block (no view set up yet) the screen position stays as it was.
  if (GameSysWork.projection == nullptr) return;
  float at[2];
  ViewPointToScreen(at, position);
  *screen = {at[0], at[1], 0.0f};
}

void ScnSyncPart(LayoutPart* part, const SdkVec3* position, const SdkVec3* angles) {
  if (part == nullptr) return;
  LytPartSetPos(part, 0, position->x / kWorldUnit);
  LytPartSetPos(part, 1, position->y / kWorldUnit);
  LytPartSetPos(part, 2, position->z / kWorldUnit);
  LytPartSetRot(part, 0, angles->x);
  LytPartSetRot(part, 1, angles->y);
  LytPartSetRot(part, 2, angles->z);
}

SdkVec3 ScnPartScale(const LayoutPart* part) {
  if (part == nullptr) return {1.0f, 1.0f, 1.0f};
  // Part scales are stored in percent, so 50 becomes 0.5.
  return {part->scale[0].current / kPercent, part->scale[1].current / kPercent,
          part->scale[2].current / kPercent};
}

// Cancels a scale that the part's matrix will apply later: 0.005 at scale 0.5 becomes 0.01.
SdkVec3 ScnUnscaled(const SdkVec3* point, const SdkVec3& scale) {
  return {scale.x != 0.0f ? point->x / scale.x : point->x, scale.y != 0.0f ? point->y / scale.y : point->y,
          scale.z != 0.0f ? point->z / scale.z : point->z};
}

const SdkMat4* ScnPartMatrix(const LayoutPart* part) {
  return part != nullptr ? reinterpret_cast<const SdkMat4*>(part->matrix) : nullptr;
}

// Truncates toward zero, so 90 degrees give 16383 and not 16384.
int32_t ScnDegreesAngle(float degrees) { return static_cast<int32_t>(degrees * kDegreesToAngle); }

float ScnAngleDegrees(int32_t angle) { return static_cast<float>(angle) * kAngleToDegrees; }

SdkVec3 ScnTurnZ(const SdkVec3& v, float degrees) {
  const int32_t a = ScnDegreesAngle(degrees);
  const float s = MathSin16(a), c = MathCos16(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

void ScnBroadcast(uint32_t code, const void* object) {
  // The message fields are shared, so they must be filled before the broadcast and hold only until
  // the next one. The object travels as a 32-bit value, which requires 32-bit pointers.
  GameSysWork.task_message.code = code;
  GameSysWork.task_message.value = reinterpret_cast<uint32_t>(object);
  TaskBroadcast(kScnEventMessage);
}

}  // extern "C"
