// Two fighters' action programs, facing and commit of a battle frame, recompiled and beside
// it under qemu-mipsel (game/fighters/tests/guest/action_bench_program.cpp): each frame both
// fighters' input changes, all 72 programs of each run (ChrRunActionPrograms), the fighter
// turns (ChrUpdateFacing), a ready decision is taken and the action committed
// (ChrCommitAction), with its share of a 16.683 ms frame. A figure is a run of 20,000 frames
// less a run of none (the program's start, which builds the maths tables and outweighs a few
// hundred frames), divided by the frames, in CPU time (qemu-mipsel's as a child process).
#include <benchmark/benchmark.h>

#include "frames_run.h"
#include "game_actions_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

constexpr u32 kFrames = 20000, kMode = 1;
constexpr double kFrameBudget = 16.683e-3;

void BM_TwoFightersActionFrame(benchmark::State& state) {
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish", [](u32 frames) {
    return bench_support::recompiled_frames_seconds(game_actions_bench_program_program(), frames, kMode);
  });
}
BENCHMARK(BM_TwoFightersActionFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef ACTIONS_LINUX_ELF
void BM_TwoFightersActionFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, ACTIONS_QEMU_MIPSEL, ACTIONS_LINUX_ELF, bench_support::frames_input(0, kMode),
                                  bench_support::frames_input(kFrames, kMode), kFrames,
                                  "qemu-mipsel did not run every frame");
}
BENCHMARK(BM_TwoFightersActionFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
