// Two fighters' battle frame, recompiled and beside it under qemu-mipsel
// (game/fighters/tests/guest/frame_bench_program.cpp), with its share of a 16.683 ms frame:
// the fighters' own steps (the input steps with 52 commands and 72 action programs each, the
// decision taken, the speeds, the ground contact and position sync, the push-out in a room of
// 200 triangles, the facing, the centre and the commits), and the battle's passes over the
// same fighters, whose control step asks the selection chain. A figure is a run of 20,000
// frames less a run of none, divided by the frames, in CPU time (qemu-mipsel's as a child
// process).
#include <benchmark/benchmark.h>

#include "frames_run.h"
#include "game_frame_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

constexpr u32 kFrames = 20000, kFightersOwnSteps = 1, kBattlePasses = 2;
constexpr double kFrameBudget = 16.683e-3;

void recompiled(benchmark::State& state, u32 mode) {
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish", [mode](u32 frames) {
    return bench_support::recompiled_frames_seconds(game_frame_bench_program_program(), frames, mode);
  });
}

void BM_TwoFightersBattleFrame(benchmark::State& state) { recompiled(state, kFightersOwnSteps); }
BENCHMARK(BM_TwoFightersBattleFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_TwoFightersBattlePassesWithTheChain(benchmark::State& state) { recompiled(state, kBattlePasses); }
BENCHMARK(BM_TwoFightersBattlePassesWithTheChain)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef FRAME_LINUX_ELF
void qemu(benchmark::State& state, u32 mode) {
  bench_support::time_qemu_rounds(state, FRAME_QEMU_MIPSEL, FRAME_LINUX_ELF, bench_support::frames_input(0, mode),
                                  bench_support::frames_input(kFrames, mode), kFrames,
                                  "qemu-mipsel did not run every frame");
}

void BM_TwoFightersBattleFrameQemu(benchmark::State& state) { qemu(state, kFightersOwnSteps); }
BENCHMARK(BM_TwoFightersBattleFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_TwoFightersBattlePassesWithTheChainQemu(benchmark::State& state) { qemu(state, kBattlePasses); }
BENCHMARK(BM_TwoFightersBattlePassesWithTheChainQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
