/*
 * Boots the hit flight program through the shared scene runner, which fills the common records of
 * the result. One hook stores the drawn frame's number in guest memory, and the other copies out
 * as many hit records as the guest's frame count gives.
 */
#include "hit_flight_run.h"

#include "game_hit_flight_program_program.h"
#include "scene_disc.h"

namespace hit_flight {

using kelprun::u32;
namespace symbols = recompiled_game_hit_flight_program::symbols;

FlightRun run_flight(const std::string& input_script, u32 frames, int drawn_frame) {
  FlightRun out;
  battle_scene::run_scene(
      out, game_hit_flight_program_program(),
      {symbols::sym_scene_frames, symbols::sym_HarnessFrameCount, symbols::sym_HarnessFrames,
       symbols::sym_HarnessBattleFrames, symbols::sym_HarnessDrawnBuffer},
      input_script, frames,
      [&](kelprun::Runtime& runtime) {
        // The default of -1 is stored as 0xFFFFFFFF, so no frame is drawn.
        runtime.memory.store32(symbols::sym_scene_drawn_frame, static_cast<u32>(drawn_frame));
      },
      [&](kelprun::Runtime& runtime) {
        out.hits = fighter_assets::copy_records<HitFlightFrame>(
            runtime, symbols::sym_HitFlightFrames, runtime.memory.load32(symbols::sym_HarnessFrameCount),
            kHarnessMaxFrames);
      });
  return out;
}

}  // namespace hit_flight
