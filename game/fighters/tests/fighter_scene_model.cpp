/*
 * Replays fighter 0 on the host from its recorded input words, carrying one State through all the
 * frames. Speeds are committed last, so a newly chosen action first moves the fighter on the next
 * frame.
 */
#include "fighter_scene_model.h"

namespace fighter_scene {

namespace {

constexpr int kStand = 0, kWalk = 1, kWalkBack = 3, kJump = 9, kLanding = 13, kAttack = 40;
constexpr unsigned kUp = 0x1, kBack = 0x4, kForward = 0x8, kButtons = 0xF0;
constexpr float kTargetZ = 1.5f;

struct State : ModelFrame {
  bool pending = false;
};

void select(State& s, unsigned held, unsigned pressed) {
  if (s.landed) {
    stand_on_ground(s);
    s.requested = kLanding, s.pending = true;
    return;
  }
  // select() runs before the motion steps, so a jump committed last frame may not be airborne yet;
  // testing the action too keeps it from being replaced.
  if (s.airborne || s.action == kJump) return;
  int chosen = kStand;
  if ((pressed & kButtons) != 0) chosen = kAttack;
  else if ((held & kUp) != 0) chosen = kJump;
  else if ((held & kForward) != 0) chosen = kWalk;
  else if ((held & kBack) != 0) chosen = kWalkBack;
  if (chosen != s.action) s.requested = chosen, s.pending = true;
}

void commit(State& s) {
  if (!s.pending) return;
  s.pending = false;
  s.action = s.requested;
  switch (s.action) {
    case kWalk: s.forward = 0.05f; break;
    case kWalkBack: s.forward = -0.04f; break;
    case kJump:
      // Saved before forward is cleared: a jump out of a walk carries 0.05, one from standing 0.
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
    begin_frame(s);
    select(s, in.input_held, in.input_pressed);
    apply_speeds(s);
    ground_step(s);
    commit(s);
    s.crossed = s.z > kTargetZ;
    // Stores only the ModelFrame part; pending stays behind in s.
    out.push_back(s);
  }
  return out;
}

}  // namespace fighter_scene
