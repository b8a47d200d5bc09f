#include "fighter_scene.h"

#include "game_fighter_scene_program_program.h"
#include "kelprun/sha256.h"
#include "scene_disc.h"

namespace fighter_scene {

using kelprun::u32;
namespace symbols = recompiled_game_fighter_scene_program::symbols;

SceneRun run_scene(const std::string& input_script, u32 frames, bool room, int drawn_frame, u32 start_delay_us,
                   const std::optional<CpuPlayer>& cpu, const std::optional<fighter_assets::CommandPackage>& commands) {
  SceneRun out;
  const std::vector<std::string> packages =
      commands.has_value() ? std::vector<std::string>{commands->bytes, commands->bytes} : std::vector<std::string>{};
  const test_support::RecompiledRun run = fighter_assets::run_two_fighter_scene(
      game_fighter_scene_program_program(), TALVOK_CHARACTERS_CSV, input_script,
      [&](kelprun::Runtime& runtime) {
        runtime.memory.store32(symbols::sym_scene_frames, frames);
        runtime.memory.store32(symbols::sym_scene_room, room ? 1 : 0);
        runtime.memory.store32(symbols::sym_scene_drawn_frame, static_cast<u32>(drawn_frame));
        runtime.memory.store32(symbols::sym_scene_start_delay_us, start_delay_us);
        runtime.memory.store32(symbols::sym_scene_cpu, cpu.has_value() ? 1 : 0);
        runtime.memory.store32(symbols::sym_scene_command_list, commands.has_value() ? commands->list : 0);
        if (!cpu.has_value()) return;
        runtime.memory.store32(symbols::sym_scene_cpu_strength, static_cast<u32>(cpu->strength));
        runtime.memory.store32(symbols::sym_scene_cpu_game_seed, cpu->game_seed);
      },
      [&](kelprun::Runtime& runtime) {
        const u32 count = runtime.memory.load32(symbols::sym_HarnessFrameCount);
        out.frames = fighter_assets::copy_records<HarnessFrame>(runtime, symbols::sym_HarnessFrames, count,
                                                                kHarnessMaxFrames);
        out.ram_sha256 = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
        out.picture = fighter_assets::drawn_picture(runtime, symbols::sym_HarnessDrawnBuffer);
        out.cpu_frames = fighter_assets::copy_records<CpuSceneFrame>(
            runtime, symbols::sym_CpuSceneFrames, runtime.memory.load32(symbols::sym_CpuSceneFrameCount), kCpuSceneMaxFrames);
        out.cpu_created_seed = static_cast<kelprun::i32>(runtime.memory.load32(symbols::sym_CpuSceneCreatedSeed));
      },
      packages);
  out.stop_reason = run.stop_reason;
  out.started = fighter_assets::scene_started(run);
  return out;
}

}  // namespace fighter_scene
