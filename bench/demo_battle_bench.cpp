// A battle frame of the built-in disc's demo: the game booted in-process and played by an
// input script into a free battle (START, the first mode, character and stage, READY), then
// 120 frames from the round's tenth tick: both fighters' scripts, the computer walking up and
// punching, hits with their tone, flash and slide, the body push, the HUD's commands, the
// camera and the stage.
// - The game's logic: the host time of the frames headless (no picture); the target is 2 ms a
//   frame (the frame stands for 33.4 ms of game time).
// - The frame end: the same frames shown in the host's window, drawn by the software renderer
//   at render scale 3 on 8 render threads with the program's default picture filters, the
//   host's frame end alone; the target is 6 ms a frame.
// The same logic under qemu-mipsel is not measured: the booted game calls the host's kernel
// services (threads, display, files, input), which qemu-mipsel's user mode does not serve;
// the subsystems' own benchmarks give their recompiled-to-qemu ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "booted_frame_ends.h"
#include "booted_game_frames.h"
#include "support/demo_free_battle.h"

namespace {

constexpr int32_t kRoundUnderWay = 10;  // ticks
constexpr kelprun::u32 kTimedFrames = 120;  // the round's first K.O. comes later
constexpr int kRenderScale = 3;

bool battle_under_way(const kelprun::GuestMemory& memory) {
  return test_support::free_battle_under_way(memory, kRoundUnderWay);
}

void BM_DemoBattleFrame(benchmark::State& state) {
  setenv("TALVOK_INPUT_SCRIPT", test_support::kFreeBattleScript, 1);
  bench_support::time_booted_game_frames(state, kTimedFrames, battle_under_way);
  unsetenv("TALVOK_INPUT_SCRIPT");
  state.counters["target_ms"] = 2.0;
}
BENCHMARK(BM_DemoBattleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// Arg: the render threads.
void BM_DemoBattleFrameEnd(benchmark::State& state) {
  setenv("TALVOK_INPUT_SCRIPT", test_support::kFreeBattleScript, 1);
  setenv("TALVOK_RENDER_THREADS", std::to_string(state.range(0)).c_str(), 1);
  bench_support::time_booted_frame_ends(state, kTimedFrames, kRenderScale, battle_under_way);
  unsetenv("TALVOK_RENDER_THREADS");
  unsetenv("TALVOK_INPUT_SCRIPT");
  state.counters["target_ms"] = 6.0;
}
BENCHMARK(BM_DemoBattleFrameEnd)
    ->ArgName("threads")->Arg(8)->Arg(1)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
