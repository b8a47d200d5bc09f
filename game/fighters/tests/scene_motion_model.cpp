#include "scene_motion_model.h"

namespace fighter_scene {

namespace {

// speed + delta; both cleared once the sum reaches 0 from a positive speed, or 0 or above
// from a negative one.
void advance(float& speed, float& change, float delta) {
  const float next = speed + delta;
  if (speed > 0.0f ? next <= 0.0f : next >= 0.0f) {
    speed = 0.0f, change = 0.0f;
    return;
  }
  speed = next;
}

void sync(Motion& s) {
  if (s.airborne) s.descending = s.y < s.previous_y;
}

void touch(Motion& s) {
  const float ahead = s.vertical < 0.5f ? s.vertical : 0.0f;
  const float h = s.y - 0.0f + ahead;
  if (h < -0.5f) s.airborne = true;
  if (h >= 0.001f) {
    s.airborne = true;
    return;
  }
  if (s.y <= s.previous_y && s.airborne) {
    if (s.carried > 0.01f) s.slide = s.carried, s.slide_change = -0.4f * s.carried;
    s.carried = 0.0f, s.vertical = 0.0f, s.gravity = 0.0f;
    s.landed = true;
    s.airborne = false, s.descending = false;
  }
}

}  // namespace

void begin_frame(Motion& s) { s.previous_y = s.y; }

// Facing 0: the sine is 0 and the cosine 1, so every component moves along z.
void apply_speeds(Motion& s) {
  float dy = 0.0f, dz = 0.0f;
  if (s.vertical != 0.0f || s.gravity != 0.0f) {
    dy += s.vertical;
    s.vertical += s.gravity * 1.0f;
  }
  dz += s.forward * 1.0f;
  if ((s.airborne || (s.s532 & 0x18) != 0) && s.carried != 0.0f) dz += s.carried * 1.0f;
  if (s.slide != 0.0f || s.slide_change != 0.0f) {
    dz += s.slide * 1.0f;
    if (s.slide == 0.0f) {
      s.slide_change = 0.0f;
    } else {
      advance(s.slide, s.slide_change, s.slide_change * 1.0f);
    }
  }
  s.y = s.y + dy;
  s.z = s.z + dz;
}

void ground_step(Motion& s) {
  sync(s);
  if (s.y - 0.0f >= 0.001f) s.airborne = true;
  if (s.airborne && s.gravity < 0.0001f && s.gravity > -0.0001f) s.gravity = -0.0392f;
  touch(s);
}

void stand_on_ground(Motion& s) {
  s.y = s.y + (0.0f - s.y);
  s.landed = false;
}

}  // namespace fighter_scene
