// The battle harness's frame for two and four fighters, recompiled and beside it under
// qemu-mipsel (game/battle/tests/guest/battle_frame_bench_program.cpp): each frame a hit's
// hit-stop, damage, gauge or colour flash, then the control pass, every fighter's control
// step, the speeds, the position resync, the frame step and the commits, with its share of a
// 16.683 ms frame. A figure is a run of 20,000 frames less a run of none, divided by the
// frames, in CPU time (qemu-mipsel's as a child process).
#include <benchmark/benchmark.h>

#include "frames_run.h"
#include "game_battle_frame_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

constexpr u32 kFrames = 20000;
constexpr double kFrameBudget = 16.683e-3;

void BM_BattleFrame(benchmark::State& state) {
  const auto fighters = static_cast<u32>(state.range(0));
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish", [&](u32 frames) {
    return bench_support::recompiled_frames_seconds(game_battle_frame_bench_program_program(), frames, fighters);
  });
}
BENCHMARK(BM_BattleFrame)->Arg(2)->Arg(4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef BATTLE_LINUX_ELF
void BM_BattleFrameQemu(benchmark::State& state) {
  const auto fighters = static_cast<u32>(state.range(0));
  bench_support::time_qemu_rounds(state, BATTLE_QEMU_MIPSEL, BATTLE_LINUX_ELF, bench_support::frames_input(0, fighters),
                                  bench_support::frames_input(kFrames, fighters), kFrames,
                                  "qemu-mipsel did not run every frame");
}
BENCHMARK(BM_BattleFrameQemu)->Arg(2)->Arg(4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
