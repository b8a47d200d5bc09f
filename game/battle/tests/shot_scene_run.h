#pragma once
#include <string>
#include <vector>

#include "battle_scene_run.h"
#include "kelprun/types.h"
#include "shared/shot_scene_frames.h"

// The two-fighter scene's shots on the booted kernel (shot_scene_program.cpp) over the
// harness's test disc with the characters' packages given, the controller driven by an input
// script (TALVOK_INPUT_SCRIPT).
namespace shot_scene {

struct SceneRun : battle_scene::SceneRecords {
  std::vector<ShotSceneFrame> shots;
};

// `packages`: those of characters 1 and 2 (fighters 0 and 1).
SceneRun run_scene(const std::string& input_script, kelprun::u32 frames, const std::vector<std::string>& packages);

}  // namespace shot_scene
