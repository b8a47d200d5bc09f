// The hair and cloth chains of one fighter slot, recompiled and beside it under qemu-mipsel:
// sixteen six-joint chains hanging from a driven body bone (game/secondary_motion/tests/guest/
// chain_bench_program.cpp). ChainSimulate per joint, ChainCollideBody against four capsules
// per joint (the five below each root), and a whole frame of both with its share of a
// 16.683 ms frame. A figure is a run of 600 frames less a run of none (the program's start
// and set-up), divided by the frames (and the joints), in CPU time (qemu-mipsel's as a child
// process). The frames also move the body and rebuild all 108 bones' matrices once each, as
// the model's update would.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "frames_run.h"
#include "game_chain_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 600;
constexpr u32 kChains = 16, kJoints = 6;
constexpr double kFrameBudget = 16.683e-3;
enum Mode : u32 { kSimulate = 1, kCollide = 2, kBoth = 3 };

std::vector<u8> input(u32 frames, Mode mode) { return bench_support::frames_input(frames, mode); }

double recompiled_seconds(u32 frames, Mode mode) {
  return bench_support::recompiled_frames_seconds(game_chain_bench_program_program(), frames, mode);
}

void time_recompiled(benchmark::State& state, Mode mode, u32 items) {
  for (auto _ : state) {
    const double base = recompiled_seconds(0, mode), full = recompiled_seconds(kFrames, mode);
    if (base < 0 || full < 0) {
      state.SkipWithError("the recompiled program did not finish");
      break;
    }
    state.SetIterationTime(std::max(full - base, 1e-9) / kFrames / items);
  }
}

void BM_ChainSimulatePerJoint(benchmark::State& state) { time_recompiled(state, kSimulate, kChains * kJoints); }
BENCHMARK(BM_ChainSimulatePerJoint)->UseManualTime()->Iterations(3)->Unit(benchmark::kNanosecond);

void BM_ChainCollideBodyPerJoint(benchmark::State& state) {
  time_recompiled(state, kCollide, kChains * (kJoints - 1));
}
BENCHMARK(BM_ChainCollideBodyPerJoint)->UseManualTime()->Iterations(3)->Unit(benchmark::kNanosecond);

// One frame of a fighter slot's sixteen chains; `share` is its part of a 16.683 ms frame.
void BM_FighterSlotChainsFrame(benchmark::State& state) {
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish",
                             [](u32 frames) { return recompiled_seconds(frames, kBoth); });
}
BENCHMARK(BM_FighterSlotChainsFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef CHAIN_LINUX_ELF
void time_qemu(benchmark::State& state, Mode mode, u32 items) {
  for (auto _ : state) {
    const double base = bench_support::qemu_rounds_seconds(CHAIN_QEMU_MIPSEL, CHAIN_LINUX_ELF, input(0, mode), 0);
    const double full =
        bench_support::qemu_rounds_seconds(CHAIN_QEMU_MIPSEL, CHAIN_LINUX_ELF, input(kFrames, mode), kFrames);
    if (base < 0 || full < 0) {
      state.SkipWithError("qemu-mipsel did not run every frame");
      break;
    }
    state.SetIterationTime(std::max(full - base, 1e-9) / kFrames / items);
  }
}
void BM_ChainSimulatePerJointQemu(benchmark::State& state) { time_qemu(state, kSimulate, kChains * kJoints); }
BENCHMARK(BM_ChainSimulatePerJointQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kNanosecond);
void BM_ChainCollideBodyPerJointQemu(benchmark::State& state) {
  time_qemu(state, kCollide, kChains * (kJoints - 1));
}
BENCHMARK(BM_ChainCollideBodyPerJointQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kNanosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
