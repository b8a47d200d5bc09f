#include "shot_scene_run.h"

#include "game_shot_scene_program_program.h"
#include "scene_disc.h"

namespace shot_scene {

using kelprun::u32;
namespace symbols = recompiled_game_shot_scene_program::symbols;

SceneRun run_scene(const std::string& input_script, u32 frames, const std::vector<std::string>& packages) {
  SceneRun out;
  const test_support::RecompiledRun run = fighter_assets::run_two_fighter_scene(
      game_shot_scene_program_program(), TALVOK_CHARACTERS_CSV, input_script,
      [&](kelprun::Runtime& runtime) {
        fighter_assets::hash_at_every_vblank(runtime, out.ram_hashes);
        runtime.memory.store32(symbols::sym_scene_frames, frames);
      },
      [&](kelprun::Runtime& runtime) {
        const u32 count = runtime.memory.load32(symbols::sym_HarnessFrameCount);
        out.frames = fighter_assets::copy_records<HarnessFrame>(runtime, symbols::sym_HarnessFrames, count,
                                                                kHarnessMaxFrames);
        out.battle = fighter_assets::copy_records<HarnessBattleFrame>(runtime, symbols::sym_HarnessBattleFrames,
                                                                      count, kHarnessMaxFrames);
        out.shots = fighter_assets::copy_records<ShotSceneFrame>(
            runtime, symbols::sym_ShotSceneFrames, runtime.memory.load32(symbols::sym_ShotSceneFrameCount),
            kShotSceneMaxFrames);
      },
      packages);
  out.stop_reason = run.stop_reason;
  out.started = fighter_assets::scene_started(run);
  return out;
}

}  // namespace shot_scene
