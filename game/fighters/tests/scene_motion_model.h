#pragma once

// The movement and ground rules of the scenes' fighter 0, facing 0 along +z on flat ground at
// height 0: the speeds a frame applies, then the ground step (the position synced, the
// airborne test with its fallback gravity, the ground contact and its landing slide). Floats
// in the guest's order (this file is compiled without contraction).
namespace fighter_scene {

struct Motion {
  float y = 0.0f, z = -1.5f;
  float forward = 0.0f, vertical = 0.0f, carried = 0.0f, slide = 0.0f;
  float gravity = 0.0f, slide_change = 0.0f, previous_y = 0.0f;
  bool airborne = false, descending = false, landed = false;
  unsigned s532 = 0;  // the action state: its bits 0x8 and 0x10 carry the speed on the ground too
};

// Before the frame moves anyone: the height the ground step compares with.
void begin_frame(Motion& m);
void apply_speeds(Motion& m);
void ground_step(Motion& m);
// A landing taken: the fighter stood on the ground, the landed mark cleared.
void stand_on_ground(Motion& m);

}  // namespace fighter_scene
