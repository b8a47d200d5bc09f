#include "battle_harness_run.h"

#include "game_battle_harness_program_program.h"
#include "kelprun/checksums.h"
#include "kelprun/hle.h"
#include "scene_disc.h"

namespace battle_harness {

namespace {

using kelprun::u32;
namespace symbols = recompiled_game_battle_harness_program::symbols;

constexpr u32 kWaitVblankStartCB = 0x46F186C3;

// The guest's RAM hashed before each vertical-blank wait is served.
void hash_at_every_vblank(kelprun::Runtime& runtime, std::vector<kelprun::u64>& hashes) {
  kelprun::HleSlot* slot = runtime.hle_table.find("sceDisplay", kWaitVblankStartCB);
  if (slot == nullptr) return;
  const kelprun::HleHandler served = *slot->handler;
  runtime.hle_table.set("sceDisplay", kWaitVblankStartCB,
                        [&hashes, served](kelprun::Runtime& rt, kelprun::AllegrexContext& ctx) {
                          hashes.push_back(kelprun::state_hash(rt.memory.ram_base(), rt.memory.ram_size()));
                          served(rt, ctx);
                        });
}

}  // namespace

SceneRun run_scene(const std::string& input_script, u32 frames, int drawn_frame) {
  SceneRun out;
  const test_support::RecompiledRun run = fighter_assets::run_two_fighter_scene(
      game_battle_harness_program_program(), TALVOK_CHARACTERS_CSV, input_script,
      [&](kelprun::Runtime& runtime) {
        hash_at_every_vblank(runtime, out.ram_hashes);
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
