// A stage script's frames recompiled (game/script/tests/guest/stage_bench_program.cpp): four
// layer scrolls, two colour pulses, a texture sheet, three node turns, two motion steps, a fog
// step and the battle camera's update and apply a frame, on the host model, beside the same
// frames under qemu-mipsel (the figure includes starting qemu-mipsel). Items: frames; a game
// frame has 33.367 ms, the stage script's share is meant to stay under 0.2 ms.
#include <benchmark/benchmark.h>

#include "game_script_stagebench_guest_program.h"
#include "qemu_run.h"
#include "recompiled_run.h"
#include "stage_bench_modes.h"
#include "support/clock_at_zero.h"

namespace {

namespace symbols = recompiled_game_script_stagebench_guest::symbols;

// Arg: the frames stepped; 0 times the program's set-up (heap, maths tables, host model and its
// players), which the frames' figure includes.
void BM_StageFrameRecompiled(benchmark::State& state) {
  const auto frames = static_cast<kelprun::u32>(state.range(0));
  bench_support::run_recompiled_entry(state, game_script_stagebench_guest_program(), 4000000000u,
                                      [frames](kelprun::Runtime& runtime) {
                                        // The maths tables' seed: a clock at 0, as in the Linux build.
                                        test_support::register_clock_at_zero(runtime);
                                        runtime.memory.store32(symbols::sym_stage_bench_frames, frames);
                                      });
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_StageFrameRecompiled)->Arg(0)->Arg(STAGE_BENCH_FRAMES)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StageFrameQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, STAGE_BENCH_QEMU_MIPSEL, STAGE_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * STAGE_BENCH_FRAMES);
}
BENCHMARK(BM_StageFrameQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
