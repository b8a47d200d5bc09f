#include "battle/shots/shot_bounce.h"

#include "sdk/math.h"

namespace {

constexpr uint32_t kBouncing = 0x10, kLandsOnArena = 0x100;  // class flags

}  // namespace

extern "C" {

void ShotBounceSetup(ShotObject* s) {
  const int32_t frames = s->bounce_count;
  if (frames <= 0) return;
  const float apex = 0.5f * static_cast<float>(frames) + static_cast<float>(s->bounce_timing);
  if (apex <= 0.0f) return;
  const float rise = s->bounce_scaled[1];
  s->bounce_speed = rise;
  s->bounce_gravity = -fabsf(rise / apex);
  const float fall = static_cast<float>(frames) - apex;
  if (s->bounce_timing != 0 && fall != 0.0f) s->bounce_gravity_2 = s->bounce_gravity * apex * apex / (fall * fall);
  s->class_flags |= kBouncing;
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
