/*
 * Runs the shot scene's program through the shared battle scene runner, which fills the common
 * records, and adds the shots' own frame records to the same result.
 */
#include "shot_scene_run.h"

#include "game_shot_scene_program_program.h"
#include "scene_disc.h"

namespace shot_scene {

using kelprun::u32;
namespace symbols = recompiled_game_shot_scene_program::symbols;

SceneRun run_scene(const std::string& input_script, u32 frames, const std::vector<std::string>& packages) {
  SceneRun out;
  battle_scene::run_scene(
      out, game_shot_scene_program_program(),
      {symbols::sym_scene_frames, symbols::sym_HarnessFrameCount, symbols::sym_HarnessFrames,
       symbols::sym_HarnessBattleFrames, symbols::sym_HarnessDrawnBuffer},
      input_script, frames, [](kelprun::Runtime&) {},
      [&](kelprun::Runtime& runtime) {
        // Copied inside the callback, where the runtime is at hand; the guest's own count says how
        // many frames were recorded.
        out.shots = fighter_assets::copy_records<ShotSceneFrame>(
            runtime, symbols::sym_ShotSceneFrames, runtime.memory.load32(symbols::sym_ShotSceneFrameCount),
            kShotSceneMaxFrames);
      },
      packages);
  return out;
}

}  // namespace shot_scene
