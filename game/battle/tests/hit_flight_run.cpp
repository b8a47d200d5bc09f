#include "hit_flight_run.h"

#include "game_hit_flight_program_program.h"
#include "scene_disc.h"

namespace hit_flight {

using kelprun::u32;
namespace symbols = recompiled_game_hit_flight_program::symbols;

FlightRun run_flight(const std::string& input_script, u32 frames, int drawn_frame) {
  FlightRun out;
  const test_support::RecompiledRun run = fighter_assets::run_two_fighter_scene(
      game_hit_flight_program_program(), TALVOK_CHARACTERS_CSV, input_script,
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
        out.hits = fighter_assets::copy_records<HitFlightFrame>(runtime, symbols::sym_HitFlightFrames, count,
                                                                kHarnessMaxFrames);
        out.picture = fighter_assets::drawn_picture(runtime, symbols::sym_HarnessDrawnBuffer);
      });
  out.stop_reason = run.stop_reason;
  out.started = fighter_assets::scene_started(run);
  return out;
}

}  // namespace hit_flight
