#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "shared/harness_frames.h"

// The battle harness's two-fighter scene on the booted kernel (fighter_scene_program.cpp):
// a test disc whose common pack holds the packages of characters 1 and 2 (scripts that hold),
// the two body models and the 200-triangle room, the controller driven by an input script
// (TALVOK_INPUT_SCRIPT), the frames recorded by the harness.
namespace fighter_scene {

struct SceneRun {
  std::string stop_reason;
  bool started = false;
  std::vector<HarnessFrame> frames;
  std::string ram_sha256;  // of the guest's RAM at the end of the run
};

SceneRun run_scene(const std::string& input_script, kelprun::u32 frames, bool room);

}  // namespace fighter_scene
