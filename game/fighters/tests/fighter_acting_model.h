#pragma once
#include <cstdint>
#include <vector>

#include "acting_package.h"
#include "scene_motion_model.h"
#include "shared/harness_frames.h"

// The acting scene's fighter 0 (acting_package.h) as the rules of its frame say, from the
// pad words the guest read back: the input words, the package script's speeds, the special-move match and the
// action programs, the facing's tracking of fighter 1 (which stands on the z axis at 1.5), the
// selection chain's handlers this fighter meets (the landing, the command decision with its
// button table, the jump and the stick's moves), the movement and ground rules, the
// relative-direction bits and the commit. Floats in the guest's order (compiled without
// contraction).
namespace fighter_scene {

// +540's bits the model follows: free, busy, airborne, descending, tracking, fighter 1
// beyond 120, 90 and 75 degrees of the facing, a new action.
constexpr std::uint32_t kActingFollowed540 = 0x1 | 0x2 | 0x4 | 0x8 | 0x2000 | 0x8000 | 0x10000 | 0x20000 | 0x1000000;

struct ActingFrame : Motion {
  std::uint32_t held = 0, pressed = 0;  // the input words read from the pad
  int action = 0, committed = 0, previous = 0;
  float action_time = 0.0f;
  int facing = 0;  // +1328
  std::uint32_t s540 = 0x8000;  // of kActingFollowed540; tracking from the scene's start
  int matched_action = -1, matched_frames = 0;
  int decision_actions[2] = {0, 0};
  int decision_write = 0;
  int chain_answer = -1;  // the chain's answer this frame, -1 none
};

std::vector<ActingFrame> acting_frames(const std::vector<HarnessFrame>& recorded);

}  // namespace fighter_scene
