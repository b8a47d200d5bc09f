/*
 * Runs the two-fighter scene once in a recompiled guest and returns what it left behind. run_scene
 * hands two callbacks to the shared runner: the first writes the scene's settings into guest
 * memory before the program reads them, the second copies frames, hash, picture and positions into
 * the result. Both fill the same SceneRun by reference, and the stop reason and started flag are
 * added once the runner returns.
 */
#include "fighter_scene.h"

#include <bit>

#include "game_fighter_scene_program_program.h"
#include "kelprun/sha256.h"
#include "scene_disc.h"
#include "talvok_guest_addresses.h"

namespace fighter_scene {

using kelprun::u32;
namespace symbols = recompiled_game_fighter_scene_program::symbols;

// The host's game-state reader reads the slot table where the game pins it; a test program
// keeps its tables where its link put them, so after the run (its memory and picture taken)
// the scene's table is copied there and the reader follows its pointers to the fighters.
void read_positions(kelprun::Runtime& runtime, SceneRun& out) {
  constexpr u32 kSlotTableBytes = 12 * 8;
  for (u32 at = 0; at < kSlotTableBytes; at += 4) {
    runtime.memory.store32(TALVOK_GUEST_OBJECT_SLOT_TABLE + at, runtime.memory.load32(symbols::sym_ObjectSlotTable + at));
  }
  for (u32 slot = 0; slot < 2; ++slot) {
    // Each slot keeps its own success flag, so a fighter the reader cannot find does not hide the
    // other one.
    out.positions_read[slot] = talvok::fighter_position(runtime.memory, slot, out.positions[slot]);
  }
}

SceneRun run_scene(const std::string& input_script, u32 frames, bool room, int drawn_frame, u32 start_delay_us,
                   const std::optional<CpuPlayer>& cpu, const TargetSetUp& target,
                   const std::optional<fighter_assets::CommandPackage>& commands, bool acting) {
  SceneRun out;
  const fighter_assets::ActingPackage& actor = fighter_assets::acting_package();
  std::vector<std::string> packages;
  // The scene has two characters, so the same package goes in twice, once for each.
  if (commands.has_value()) packages = {commands->bytes, commands->bytes};
  if (acting) packages = {actor.bytes, actor.bytes};
  // Acting wins when both are given: its packages replace the commands' ones above and its list is
  // bound here. With neither, the list address is 0.
  const u32 command_list = acting ? actor.command_list : commands.has_value() ? commands->list : 0;
  const test_support::RecompiledRun run = fighter_assets::run_two_fighter_scene(
      game_fighter_scene_program_program(), TALVOK_CHARACTERS_CSV, input_script,
      [&](kelprun::Runtime& runtime) {
        runtime.memory.store32(symbols::sym_scene_frames, frames);
        runtime.memory.store32(symbols::sym_scene_room, room ? 1 : 0);
        // The default of -1 reaches the guest as 0xFFFFFFFF.
        runtime.memory.store32(symbols::sym_scene_drawn_frame, static_cast<u32>(drawn_frame));
        runtime.memory.store32(symbols::sym_scene_start_delay_us, start_delay_us);
        // Passed as the float's bit pattern, not converted to an integer: 1.5f is stored as
        // 0x3FC00000.
        runtime.memory.store32(symbols::sym_scene_target_x, std::bit_cast<u32>(target.target_x));
        runtime.memory.store32(symbols::sym_scene_shared_pad, target.shared_pad ? 1 : 0);
        runtime.memory.store32(symbols::sym_scene_cpu, cpu.has_value() ? 1 : 0);
        runtime.memory.store32(symbols::sym_scene_command_list, command_list);
        runtime.memory.store32(symbols::sym_scene_acting, acting ? 1 : 0);
        runtime.memory.store32(symbols::sym_scene_action_table, actor.action_table);
        runtime.memory.store32(symbols::sym_scene_button_table, actor.button_table);
        if (acting) fighter_assets::hash_at_every_vblank(runtime, out.vblank_hashes);
        // Leaves before the computer player's settings, so anything every scene needs must be
        // stored above this line.
        if (!cpu.has_value()) return;
        runtime.memory.store32(symbols::sym_scene_cpu_strength, static_cast<u32>(cpu->strength));
        runtime.memory.store32(symbols::sym_scene_cpu_game_seed, cpu->game_seed);
      },
      [&](kelprun::Runtime& runtime) {
        const u32 count = runtime.memory.load32(symbols::sym_HarnessFrameCount);
        out.frames = fighter_assets::copy_records<HarnessFrame>(runtime, symbols::sym_HarnessFrames, count,
                                                                kHarnessMaxFrames);
        // Hashed before read_positions(), which writes the slot table into RAM and would otherwise
        // change the digest.
        out.ram_sha256 = kelprun::sha256_hex({runtime.memory.ram_base(), runtime.memory.ram_size()});
        out.picture = fighter_assets::drawn_picture(runtime, symbols::sym_HarnessDrawnBuffer);
        // The driver's count and the buffer's capacity go together, as for the harness frames
        // above.
        out.cpu_frames = fighter_assets::copy_records<CpuSceneFrame>(
            runtime, symbols::sym_CpuSceneFrames, runtime.memory.load32(symbols::sym_CpuSceneFrameCount), kCpuSceneMaxFrames);
        out.cpu_created_seed = static_cast<kelprun::i32>(runtime.memory.load32(symbols::sym_CpuSceneCreatedSeed));
        read_positions(runtime, out);
      },
      packages);
  out.stop_reason = run.stop_reason;
  out.started = fighter_assets::scene_started(run);
  return out;
}

}  // namespace fighter_scene
