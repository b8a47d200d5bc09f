/*
 * Runs a two-fighter scene and gathers what it left in guest memory into one SceneRecords. Two
 * callbacks do the work: the first starts the RAM hashing and stores the frame count before the
 * caller's `set`, the second copies records and picture before the caller's `inspect`. The stop
 * reason and started flag come last, from the finished run.
 */
#include "battle_scene_run.h"

#include "scene_disc.h"

namespace battle_scene {

using kelprun::u32;

void run_scene(SceneRecords& out, const test_support::RecompiledProgram& program, const SceneSymbols& symbols,
               const std::string& input_script, u32 frames, const std::function<void(kelprun::Runtime&)>& set,
               const std::function<void(kelprun::Runtime&)>& inspect, const std::vector<std::string>& packages) {
  const test_support::RecompiledRun run = fighter_assets::run_two_fighter_scene(
      program, TALVOK_CHARACTERS_CSV, input_script,
      [&](kelprun::Runtime& runtime) {
        fighter_assets::hash_at_every_vblank(runtime, out.ram_hashes);
        runtime.memory.store32(symbols.scene_frames, frames);
        set(runtime);
      },
      [&](kelprun::Runtime& runtime) {
        // The guest's one counter sizes both record arrays, with kHarnessMaxFrames passed as the
        // limit for each.
        const u32 count = runtime.memory.load32(symbols.frame_count);
        out.frames = fighter_assets::copy_records<HarnessFrame>(runtime, symbols.frames, count, kHarnessMaxFrames);
        out.battle =
            fighter_assets::copy_records<HarnessBattleFrame>(runtime, symbols.battle_frames, count, kHarnessMaxFrames);
        out.picture = fighter_assets::drawn_picture(runtime, symbols.drawn_buffer);
        inspect(runtime);
      },
      packages);
  out.stop_reason = run.stop_reason;
  out.started = fighter_assets::scene_started(run);
}

}  // namespace battle_scene
