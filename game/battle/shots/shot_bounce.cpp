/*
 * Moves a bouncing shot along its arc. ShotBounceSetup derives speed and gravity from the bounce
 * count, timing and rise stored in the shot, ShotBounceStep applies them once per update, and a
 * landing either calls the setup again with a smaller count or calls ShotBounceStop. A count of 0
 * or less turns both setup and step into no-ops.
 */
#include "battle/shots/shot_bounce.h"

#include "battle/shots/shot_geometry.h"
#include "fighters/stage_arena.h"
#include "sdk/math.h"

namespace {

constexpr uint32_t kBouncing = 0x10, kSecondGravity = 0x20, kLandsOnArena = 0x100;  // class flags
constexpr float kLanding = 0.01f, kLeast = 0.0001f, kMost = 999999.0f;
constexpr int32_t kShortestBounce = 4;

float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

extern "C" {

void ShotBounceSetup(ShotObject* s) {
  const int32_t frames = s->bounce_count;
  if (frames <= 0) return;
  const float apex = 0.5f * static_cast<float>(frames) + static_cast<float>(s->bounce_timing);
  if (apex <= 0.0f) return;
  const float rise = s->bounce_scaled[1];
  s->bounce_speed = rise;
  // Gravity brings the speed to zero at the apex: 20 frames with timing 4 put it at 14, so a rise
  // of 7 gives -0.5.
  s->bounce_gravity = -fabsf(rise / apex);
  const float fall = static_cast<float>(frames) - apex;
  // The fall has to cover the climb's height in the frames left: with 6 of them, -0.5 * 196 / 36
  // is about -2.72.
  if (s->bounce_timing != 0 && fall != 0.0f) s->bounce_gravity_2 = s->bounce_gravity * apex * apex / (fall * fall);
  s->class_flags |= kBouncing;
}

int32_t ShotOnArenaFloor(const SdkVec3* p, float margin) {
  const SdkVec3* lo = StgGetArenaCorner(0);
  const SdkVec3* hi = StgGetArenaCorner(1);
  if (p->x < lo->x || p->x > hi->x || p->z < lo->z || p->z > hi->z) return 0;
  return p->y < 0.0f || p->y <= margin ? 1 : 0;
}

void ShotBounceStep(ShotObject* s, ShotTaskWork* w) {
  const int32_t frames = s->bounce_count;
  if (frames <= 0) return;
  SdkVec3 along = {w->launch_heading.x, 0.0f, w->launch_heading.z};
  const float length = sqrtf(along.x * along.x + along.z * along.z);
  // Dividing by the heading's length makes the flat travel of a whole bounce equal
  // bounce_scaled[0], whatever that length is.
  const float step = length > 0.0f ? s->bounce_scaled[0] / static_cast<float>(frames) / length : 0.0f;
  SdkVec3* p = ShotRow(w->main_matrix, 3);
  p->x += along.x * step;
  p->z += along.z * step;
  p->y += s->bounce_speed;
  const bool past_apex = (s->class_flags & kSecondGravity) != 0 && s->bounce_speed < 0.0f;
  // Gravity acts after the move, so the first update climbs by the full starting speed.
  s->bounce_speed += past_apex ? s->bounce_gravity_2 : s->bounce_gravity;
  if ((s->class_flags & kLandsOnArena) == 0 || ShotOnArenaFloor(p, kLanding) == 0) return;
  p->y = kLanding;
  int32_t left = frames - s->bounce_shortening;
  left = left < 0 ? 0 : left;
  s->bounce_scaled[0] = clampf(s->bounce_scaled[0] * s->bounce_reach_factor, kLeast, kMost);
  // With a shortening of 3, a count of 10 goes on to 7 and then 4; the next would be 1, which
  // stops the bounces.
  if (left >= kShortestBounce) {
    s->bounce_count = left;
    ShotBounceSetup(s);
  } else {
    ShotBounceStop(s);
  }
}

void ShotBounceStop(ShotObject* s) {
  s->bounce_count = -1;
  s->bounce_timing = 0;
  s->bounce_scaled[0] = s->bounce_scaled[1] = 0.0f;
  s->bounce_gravity_2 = 0.0f;
  s->bounce_speed = 0.0f;
  s->class_flags &= ~(kBouncing | kLandsOnArena);
}

}  // extern "C"
