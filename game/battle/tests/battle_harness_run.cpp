#include "battle_harness_run.h"

#include "game_battle_harness_program_program.h"
#include "scene_disc.h"

namespace battle_harness {

using kelprun::u32;
namespace symbols = recompiled_game_battle_harness_program::symbols;

SceneRun run_scene(const std::string& input_script, u32 frames, int drawn_frame) {
  SceneRun out;
  const test_support::RecompiledRun run = fighter_assets::run_two_fighter_scene(
      game_battle_harness_program_program(), TALVOK_CHARACTERS_CSV, input_script,
      [&](kelprun::Runtime& runtime) {
        fighter_assets::hash_at_every_vblank(runtime, out.ram_hashes);
        runtime.memory.store32(symbols::sym_scene_frames, frames);
        runtime.memory.store32(symbols::sym_scene_drawn_frame, static_cast<u32>(drawn_frame));
      },
      [&](kelprun::Runtime& runtime) {
        const u32 count = runtime.memory.load32(symbols::sym_HarnessFrameCount);
        out.frames = fighter_assets::copy_records<HarnessFrame>(runtime, symbols::sym_HarnessFrames, count,
                                                                kHarnessMaxFrames);
        out.battle = fighter_assets::copy_records<HarnessBattleFrame>(runtime, symbols::sym_HarnessBattleFrames,
                                                                      count, kHarnessMaxFrames);
        out.picture = fighter_assets::drawn_picture(runtime, symbols::sym_HarnessDrawnBuffer);
      });
  out.stop_reason = run.stop_reason;
  out.started = fighter_assets::scene_started(run);
  return out;
}

}  // namespace battle_harness
