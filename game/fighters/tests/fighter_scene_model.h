#pragma once
#include <vector>

#include "shared/harness_frames.h"

// The scene's fighter 0 as the movement and ground rules and the scene's own steps say, frame
// by frame from the input words the guest recorded: facing 0 along +z toward fighter 1, which
// stands at z = 1.5. Floats in the guest's order (this file is compiled without contraction).
namespace fighter_scene {

struct ModelFrame {
  int action = 0, requested = 0;
  float y = 0.0f, z = -1.5f;
  float forward = 0.0f, vertical = 0.0f, carried = 0.0f, slide = 0.0f;
  bool airborne = false, descending = false, landed = false, crossed = false;
};

std::vector<ModelFrame> model_frames(const std::vector<HarnessFrame>& recorded);

}  // namespace fighter_scene
