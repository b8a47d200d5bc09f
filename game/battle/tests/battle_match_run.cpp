#include "battle_match_run.h"

#include "game_battle_match_program_program.h"
#include "scene_disc.h"

namespace battle_match {

using kelprun::u32;
namespace symbols = recompiled_game_battle_match_program::symbols;

MatchRun run_match(const MatchSetUp& setup) {
  MatchRun out;
  const test_support::RecompiledRun run = fighter_assets::run_two_fighter_scene(
      game_battle_match_program_program(), TALVOK_CHARACTERS_CSV, setup.input_script,
      [&](kelprun::Runtime& runtime) {
        fighter_assets::hash_at_every_vblank(runtime, out.ram_hashes);
        runtime.memory.store32(symbols::sym_scene_frames, setup.frames);
        runtime.memory.store32(symbols::sym_scene_round_seconds, static_cast<u32>(setup.round_seconds));
        runtime.memory.store32(symbols::sym_scene_time_option, static_cast<u32>(setup.time_option));
        for (u32 p = 0; p < 2; ++p) {
          runtime.memory.store32(symbols::sym_scene_base_life + 4 * p, static_cast<u32>(setup.base_life[p]));
        }
      },
      [&](kelprun::Runtime& runtime) {
        const u32 count = runtime.memory.load32(symbols::sym_HarnessFrameCount);
        out.frames = fighter_assets::copy_records<HarnessFrame>(runtime, symbols::sym_HarnessFrames, count,
                                                                kHarnessMaxFrames);
        out.match = fighter_assets::copy_records<BattleMatchFrame>(
            runtime, symbols::sym_BattleMatchFrames, runtime.memory.load32(symbols::sym_BattleMatchFrameCount),
            kBattleMatchMaxFrames);
      },
      setup.packages);
  out.stop_reason = run.stop_reason;
  out.started = fighter_assets::scene_started(run);
  return out;
}

}  // namespace battle_match
