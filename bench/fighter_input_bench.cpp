// Two fighters' input of a battle frame, recompiled and beside it under qemu-mipsel
// (game/fighters/tests/guest/input_bench_program.cpp): each frame both pads change, both
// fighters' raw words are read (ChrReadPadButtons), their input words built
// (fighter_input_from_pad) and their 52 special-move commands matched (ChrMatchCommands),
// with its share of a 16.683 ms frame. A figure is a run of 600
// frames less a run of none (the program's start), divided by the frames, in CPU time
// (qemu-mipsel's as a child process).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "frames_run.h"
#include "game_input_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

constexpr u32 kFrames = 600, kMode = 1;
constexpr double kFrameBudget = 16.683e-3;

void BM_TwoFightersInputFrame(benchmark::State& state) {
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish", [](u32 frames) {
    return bench_support::recompiled_frames_seconds(game_input_bench_program_program(), frames, kMode);
  });
}
BENCHMARK(BM_TwoFightersInputFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef INPUT_LINUX_ELF
void BM_TwoFightersInputFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, INPUT_QEMU_MIPSEL, INPUT_LINUX_ELF, bench_support::frames_input(0, kMode),
                                  bench_support::frames_input(kFrames, kMode), kFrames,
                                  "qemu-mipsel did not run every frame");
}
BENCHMARK(BM_TwoFightersInputFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
