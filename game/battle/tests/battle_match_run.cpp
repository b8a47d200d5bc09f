/*
 * Runs a versus match on the shared scene runner: one callback writes the set-up's rules into
 * guest memory, the other copies the match records out into the same MatchRun the runner is given.
 */
#include "battle_match_run.h"

#include "game_battle_match_program_program.h"
#include "scene_disc.h"

namespace battle_match {

using kelprun::u32;
namespace symbols = recompiled_game_battle_match_program::symbols;

MatchRun run_match(const MatchSetUp& setup) {
  MatchRun out;
  battle_scene::run_scene(
      out, game_battle_match_program_program(),
      {symbols::sym_scene_frames, symbols::sym_HarnessFrameCount, symbols::sym_HarnessFrames,
       symbols::sym_HarnessBattleFrames, symbols::sym_HarnessDrawnBuffer},
      setup.input_script, setup.frames,
      [&](kelprun::Runtime& runtime) {
        // A round time of -1 is stored as 0xFFFFFFFF, the same 32 bits.
        runtime.memory.store32(symbols::sym_scene_round_seconds, static_cast<u32>(setup.round_seconds));
        runtime.memory.store32(symbols::sym_scene_time_option, static_cast<u32>(setup.time_option));
        for (u32 p = 0; p < 2; ++p) {
          runtime.memory.store32(symbols::sym_scene_base_life + 4 * p, static_cast<u32>(setup.base_life[p]));
        }
      },
      [&](kelprun::Runtime& runtime) {
        // The guest's own counter says how many records to copy, with kBattleMatchMaxFrames passed
        // as the bound.
        out.match = fighter_assets::copy_records<BattleMatchFrame>(
            runtime, symbols::sym_BattleMatchFrames, runtime.memory.load32(symbols::sym_BattleMatchFrameCount),
            kBattleMatchMaxFrames);
      },
      setup.packages);
  return out;
}

}  // namespace battle_match
