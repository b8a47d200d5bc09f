// The stage collision queries of a battle frame, recompiled and beside them under qemu-mipsel,
// on a stage of 1,000 triangles in four parts (game/fighters/tests/guest/stage_bench_program.cpp):
// 100 ground rays, two fighters' wall push-outs, and a 12-capsule attack set tested against 16
// spheres, each per frame, and a whole frame of all three with its share of a 16.683 ms frame.
// A figure is a run of 600 frames less a run of none (the program's start and the stage's
// build), divided by the frames, in CPU time (qemu-mipsel's as a child process).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "frames_run.h"
#include "game_stage_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 600;
constexpr double kFrameBudget = 16.683e-3;
enum Mode : u32 { kRays = 1, kPushOuts = 2, kAttackSet = 4, kAll = 7 };

std::vector<u8> input(u32 frames, Mode mode) { return bench_support::frames_input(frames, mode); }

double recompiled_seconds(u32 frames, Mode mode) {
  return bench_support::recompiled_frames_seconds(game_stage_bench_program_program(), frames, mode);
}

void time_recompiled(benchmark::State& state, Mode mode) {
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish",
                             [mode](u32 frames) { return recompiled_seconds(frames, mode); });
}

void BM_StageRays100(benchmark::State& state) { time_recompiled(state, kRays); }
BENCHMARK(BM_StageRays100)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_StagePushOuts2(benchmark::State& state) { time_recompiled(state, kPushOuts); }
BENCHMARK(BM_StagePushOuts2)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_AttackSetAgainst16Spheres(benchmark::State& state) { time_recompiled(state, kAttackSet); }
BENCHMARK(BM_AttackSetAgainst16Spheres)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
// All three: two fighters' frame of collision work; `share` is its part of a 16.683 ms frame.
void BM_TwoFightersCollisionFrame(benchmark::State& state) { time_recompiled(state, kAll); }
BENCHMARK(BM_TwoFightersCollisionFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef STAGE_LINUX_ELF
void time_qemu(benchmark::State& state, Mode mode) {
  bench_support::time_qemu_rounds(state, STAGE_QEMU_MIPSEL, STAGE_LINUX_ELF, input(0, mode), input(kFrames, mode),
                                  kFrames, "qemu-mipsel did not run every frame");
}
void BM_StageRays100Qemu(benchmark::State& state) { time_qemu(state, kRays); }
BENCHMARK(BM_StageRays100Qemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_StagePushOuts2Qemu(benchmark::State& state) { time_qemu(state, kPushOuts); }
BENCHMARK(BM_StagePushOuts2Qemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_AttackSetAgainst16SpheresQemu(benchmark::State& state) { time_qemu(state, kAttackSet); }
BENCHMARK(BM_AttackSetAgainst16SpheresQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_TwoFightersCollisionFrameQemu(benchmark::State& state) { time_qemu(state, kAll); }
BENCHMARK(BM_TwoFightersCollisionFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
