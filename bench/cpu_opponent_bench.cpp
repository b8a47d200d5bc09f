// The computer player's frame, recompiled and beside it under qemu-mipsel
// (game/fighters/tests/guest/cpu_bench_program.cpp): mode 1 one computer fighter's behaviour
// frame (the situation pass over a 16-entry candidate list, the plan commit and step,
// reaction 0 and ten state queries), mode 2 four fighters' awareness updates with eight
// shots, with its share of a 16.683 ms frame. A figure is a run of 20,000 frames less a run of
// none, divided by the frames, in CPU time (qemu-mipsel's as a child process).
#include <benchmark/benchmark.h>

#include "frames_run.h"
#include "game_cpu_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

constexpr u32 kFrames = 20000;
constexpr double kFrameBudget = 16.683e-3;

void BM_CpuOpponent(benchmark::State& state) {
  const auto mode = static_cast<u32>(state.range(0));
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish", [&](u32 frames) {
    return bench_support::recompiled_frames_seconds(game_cpu_bench_program_program(), frames, mode);
  });
}
BENCHMARK(BM_CpuOpponent)->Arg(1)->Arg(2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef CPU_LINUX_ELF
void BM_CpuOpponentQemu(benchmark::State& state) {
  const auto mode = static_cast<u32>(state.range(0));
  bench_support::time_qemu_rounds(state, CPU_QEMU_MIPSEL, CPU_LINUX_ELF, bench_support::frames_input(0, mode),
                                  bench_support::frames_input(kFrames, mode), kFrames,
                                  "qemu-mipsel did not run every frame");
}
BENCHMARK(BM_CpuOpponentQemu)->Arg(1)->Arg(2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
