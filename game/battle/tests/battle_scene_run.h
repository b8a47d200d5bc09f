#pragma once
#include <functional>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "kelprun/types.h"
#include "shared/battle_harness_frames.h"
#include "shared/harness_frames.h"
#include "support/guest_program_run.h"

// What the battle harness's scene programs share: a run on the booted kernel over the
// harness's test disc, the controller driven by an input script (TALVOK_INPUT_SCRIPT), the
// guest's RAM hashed at every vertical-blank wait and the harness's records copied out.
namespace battle_scene {

struct SceneRecords {
  std::string stop_reason;
  bool started = false;
  std::vector<HarnessFrame> frames;
  std::vector<HarnessBattleFrame> battle;
  std::vector<kelprun::u64> ram_hashes;  // the guest's RAM at every vertical-blank wait
  std::vector<kelprun::u32> picture;     // the drawn frame, 480 x 272 (0xAABBGGRR), when asked for
};

// Where a scene program keeps the run's frame count and the harness's records.
struct SceneSymbols {
  kelprun::u32 scene_frames, frame_count, frames, battle_frames, drawn_buffer;
};

// Runs the program for `frames` frames into `out`; `set` writes the program's own words before
// it starts, `inspect` copies its own records after it stopped. `packages`: those of
// characters 1 and 2 (fighters 0 and 1) when given.
void run_scene(SceneRecords& out, const test_support::RecompiledProgram& program, const SceneSymbols& symbols,
               const std::string& input_script, kelprun::u32 frames,
               const std::function<void(kelprun::Runtime&)>& set,
               const std::function<void(kelprun::Runtime&)>& inspect, const std::vector<std::string>& packages = {});

}  // namespace battle_scene
