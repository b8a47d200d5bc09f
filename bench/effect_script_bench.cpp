// A typical effect-script frame, recompiled and beside it under qemu-mipsel: 40 instances of
// three threads (every thread record of the pool), each thread adding and multiplying floats, adding and scaling a vector,
// writing it into its node's matrix row and waiting a frame, seven instructions a frame
// (game/effects/tests/guest/script_bench_program.cpp). A figure is a run of 600 frames less a
// run of none (the program's start and set-up), divided by the frames, in CPU time
// (qemu-mipsel's as a child process); `share` is its part of a 16.683 ms frame and `ns_per_op`
// the frame's time over its 840 instructions.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "cpu_seconds.h"
#include "frames_run.h"
#include "game_effect_script_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 600;
constexpr double kFrameBudget = 16.683e-3;
constexpr double kInstructionsPerFrame = 40 * 3 * 7;

std::vector<u8> input(u32 frames) {
  std::vector<u8> in(sizeof frames);
  std::memcpy(in.data(), &frames, sizeof frames);
  return in;
}

// Processor seconds of one recompiled run; -1 when it did not run every frame with every
// instance alive.
double recompiled_seconds(u32 frames, u32* tasks) {
  const double start = bench_support::process_cpu_seconds();
  const test_support::RecompiledRun run = test_support::run_recompiled(
      game_effect_script_bench_program_program(), test_support::install_game_program_services, 4000000000, input(frames));
  const double took = bench_support::process_cpu_seconds() - start;
  u32 done = ~0u;
  if (run.result.size() >= 8) {
    std::memcpy(&done, run.result.data(), 4);
    std::memcpy(tasks, run.result.data() + 4, 4);
  }
  return run.stop_reason == test_support::kThreadReturned && done == frames ? took : -1.0;
}

void per_instruction(benchmark::State& state) {
  state.counters["ns_per_op"] = benchmark::Counter(kInstructionsPerFrame, benchmark::Counter::kIsIterationInvariantRate |
                                                                              benchmark::Counter::kInvert);
}

void BM_EffectScriptFrame(benchmark::State& state) {
  u32 tasks = 0;
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not run every frame",
                             [&tasks](u32 frames) { return recompiled_seconds(frames, &tasks); });
  state.counters["tasks"] = tasks;
  per_instruction(state);
}
BENCHMARK(BM_EffectScriptFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef SCRIPT_LINUX_ELF
void BM_EffectScriptFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, SCRIPT_QEMU_MIPSEL, SCRIPT_LINUX_ELF, input(0), input(kFrames), kFrames,
                                  "qemu-mipsel did not run every frame");
  per_instruction(state);
}
BENCHMARK(BM_EffectScriptFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
