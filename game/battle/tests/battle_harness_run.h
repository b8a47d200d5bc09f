#pragma once
#include <string>
#include <vector>

#include "kelprun/types.h"
#include "shared/battle_harness_frames.h"
#include "shared/harness_frames.h"

// The battle harness's two-fighter scene run through the battle's passes on the booted kernel
// (battle_harness_program.cpp) over the harness's test disc, the controller driven by an input
// script (TALVOK_INPUT_SCRIPT).
namespace battle_harness {

struct SceneRun {
  std::string stop_reason;
  bool started = false;
  std::vector<HarnessFrame> frames;
  std::vector<HarnessBattleFrame> battle;
  std::vector<kelprun::u64> ram_hashes;  // the guest's RAM at every vertical-blank wait
  std::vector<kelprun::u32> picture;     // the drawn frame, 480 x 272 (0xAABBGGRR), when asked for
};

// `drawn_frame`: the frame drawn after it ran, -1 none.
SceneRun run_scene(const std::string& input_script, kelprun::u32 frames, int drawn_frame = -1);

}  // namespace battle_harness
