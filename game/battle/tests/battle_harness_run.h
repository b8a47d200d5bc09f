#pragma once
#include <string>

#include "battle_scene_run.h"
#include "kelprun/types.h"

// The battle harness's two-fighter scene run through the battle's passes on the booted kernel
// (battle_harness_program.cpp) over the harness's test disc, the controller driven by an input
// script (TALVOK_INPUT_SCRIPT).
namespace battle_harness {

using SceneRun = battle_scene::SceneRecords;

// `drawn_frame`: the frame drawn after it ran, -1 none.
SceneRun run_scene(const std::string& input_script, kelprun::u32 frames, int drawn_frame = -1);

}  // namespace battle_harness
