#include "fighter_scene_model.h"

namespace fighter_scene {

namespace {

constexpr int kStand = 0, kWalk = 1, kWalkBack = 3, kJump = 9, kLanding = 13, kAttack = 40;
constexpr unsigned kUp = 0x1, kBack = 0x4, kForward = 0x8, kButtons = 0xF0;
constexpr float kTargetZ = 1.5f;

struct State : ModelFrame {
  float gravity = 0.0f, slide_change = 0.0f, previous_y = 0.0f;
  bool pending = false;
};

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

void select(State& s, unsigned held, unsigned pressed) {
  if (s.landed) {
    s.y = s.y + (0.0f - s.y);
    s.landed = false;
    s.requested = kLanding, s.pending = true;
    return;
  }
  if (s.airborne || s.action == kJump) return;
  int chosen = kStand;
  if ((pressed & kButtons) != 0) chosen = kAttack;
  else if ((held & kUp) != 0) chosen = kJump;
  else if ((held & kForward) != 0) chosen = kWalk;
  else if ((held & kBack) != 0) chosen = kWalkBack;
  if (chosen != s.action) s.requested = chosen, s.pending = true;
}

// Facing 0: the sine is 0 and the cosine 1, so every component moves along z.
void apply_speeds(State& s) {
  float dy = 0.0f, dz = 0.0f;
  if (s.vertical != 0.0f || s.gravity != 0.0f) {
    dy += s.vertical;
    s.vertical += s.gravity * 1.0f;
  }
  dz += s.forward * 1.0f;
  if (s.airborne && s.carried != 0.0f) dz += s.carried * 1.0f;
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

void sync(State& s) {
  if (s.airborne) s.descending = s.y < s.previous_y;
}

void touch(State& s) {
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

void commit(State& s) {
  if (!s.pending) return;
  s.pending = false;
  s.action = s.requested;
  switch (s.action) {
    case kWalk: s.forward = 0.05f; break;
    case kWalkBack: s.forward = -0.04f; break;
    case kJump:
      s.carried = s.forward;
      s.forward = 0.0f;
      s.vertical = 0.25f;
      s.gravity = -0.025f;
      break;
    default: s.forward = 0.0f; break;
  }
}

}  // namespace

std::vector<ModelFrame> model_frames(const std::vector<HarnessFrame>& recorded) {
  std::vector<ModelFrame> out;
  State s;
  for (const HarnessFrame& frame : recorded) {
    const HarnessFighterFrame& in = frame.fighters[0];
    s.previous_y = s.y;
    select(s, in.input_held, in.input_pressed);
    apply_speeds(s);
    sync(s);
    if (s.y - 0.0f >= 0.001f) s.airborne = true;
    if (s.airborne && s.gravity < 0.0001f && s.gravity > -0.0001f) s.gravity = -0.0392f;
    touch(s);
    commit(s);
    s.crossed = s.z > kTargetZ;
    out.push_back(s);
  }
  return out;
}

}  // namespace fighter_scene
