#pragma once
#include <vector>

#include "scene_motion_model.h"
#include "shared/harness_frames.h"

// The scene's fighter 0 as the movement and ground rules and the scene's own steps say, frame
// by frame from the input words the guest recorded: facing 0 along +z toward fighter 1, which
// stands at z = 1.5. Floats in the guest's order (this file is compiled without contraction).
namespace fighter_scene {

struct ModelFrame : Motion {
  int action = 0, requested = 0;
  bool crossed = false;
};

std::vector<ModelFrame> model_frames(const std::vector<HarnessFrame>& recorded);

}  // namespace fighter_scene
