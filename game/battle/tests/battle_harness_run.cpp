/*
 * Runs the harness's guest program through the shared battle_scene::run_scene, which gets this
 * program's symbol addresses and fills the records returned here.
 */
#include "battle_harness_run.h"

#include "game_battle_harness_program_program.h"

namespace battle_harness {

using kelprun::u32;
namespace symbols = recompiled_game_battle_harness_program::symbols;

SceneRun run_scene(const std::string& input_script, u32 frames, int drawn_frame) {
  SceneRun out;
  battle_scene::run_scene(
      out, game_battle_harness_program_program(),
      {symbols::sym_scene_frames, symbols::sym_HarnessFrameCount, symbols::sym_HarnessFrames,
       symbols::sym_HarnessBattleFrames, symbols::sym_HarnessDrawnBuffer},
      input_script, frames,
      [&](kelprun::Runtime& runtime) {
        // The cast keeps the bits, so the default -1 goes into the guest's word as 0xFFFFFFFF.
        runtime.memory.store32(symbols::sym_scene_drawn_frame, static_cast<u32>(drawn_frame));
      },
      [](kelprun::Runtime&) {});
  return out;
}

}  // namespace battle_harness
