// The shots' frame, recompiled and beside it under qemu-mipsel
// (game/battle/tests/guest/shot_pass_bench_program.cpp): 90 live shots of two fighters, of
// every kind with spheres and capsules, through their tasks (two updates each), the frame's
// preparation and the attack pass with its stage sweep, with its share of a 16.683 ms frame.
// A figure is a run of 2,000 frames less a run of none, divided by the frames, in CPU time
// (qemu-mipsel's as a child process).
#include <benchmark/benchmark.h>

#include "frames_run.h"
#include "game_shot_pass_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

constexpr u32 kFrames = 2000;
constexpr double kFrameBudget = 16.683e-3;

void BM_ShotPassFrame(benchmark::State& state) {
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish", [&](u32 frames) {
    return bench_support::recompiled_frames_seconds(game_shot_pass_bench_program_program(), frames, 0);
  });
}
BENCHMARK(BM_ShotPassFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef SHOT_PASS_LINUX_ELF
void BM_ShotPassFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, BATTLE_QEMU_MIPSEL, SHOT_PASS_LINUX_ELF, bench_support::frames_input(0, 0),
                                  bench_support::frames_input(kFrames, 0), kFrames, "qemu-mipsel did not run every frame");
}
BENCHMARK(BM_ShotPassFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
