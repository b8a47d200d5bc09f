#include "fighter_scene.h"

#include "game_fighter_scene_program_program.h"
#include "kelprun/sha256.h"
#include "scene_disc.h"
#include "support/booted_drawing.h"

namespace fighter_scene {

using kelprun::u32;
namespace symbols = recompiled_game_fighter_scene_program::symbols;

SceneRun run_scene(const std::string& input_script, u32 frames, bool room, int drawn_frame, u32 start_delay_us) {
  SceneRun out;
  const test_support::RecompiledRun run = fighter_assets::run_two_fighter_scene(
      game_fighter_scene_program_program(), TALVOK_CHARACTERS_CSV, input_script,
      [&](kelprun::Runtime& runtime) {
        runtime.memory.store32(symbols::sym_scene_frames, frames);
        runtime.memory.store32(symbols::sym_scene_room, room ? 1 : 0);
        runtime.memory.store32(symbols::sym_scene_drawn_frame, static_cast<u32>(drawn_frame));
        runtime.memory.store32(symbols::sym_scene_start_delay_us, start_delay_us);
      },
      [&](kelprun::Runtime& runtime) {
        const u32 count = runtime.memory.load32(symbols::sym_HarnessFrameCount);
        out.frames.resize(count < kHarnessMaxFrames ? count : kHarnessMaxFrames);
        runtime.memory.copy_out(symbols::sym_HarnessFrames,
                                {reinterpret_cast<kelprun::u8*>(out.frames.data()), out.frames.size() * sizeof(HarnessFrame)});
        out.ram_sha256 = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
        const kelprun::i32 buffer = static_cast<kelprun::i32>(runtime.memory.load32(symbols::sym_HarnessDrawnBuffer));
        if (buffer >= 0) out.picture = test_support::read_frame_rgba(runtime, static_cast<u32>(buffer));
      });
  out.stop_reason = run.stop_reason;
  const std::vector<u32> words = test_support::result_words(run.result);
  out.started = !words.empty() && words[0] == 1;
  return out;
}

}  // namespace fighter_scene
