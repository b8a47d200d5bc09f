// A hit's effects and commands, recompiled and beside it under qemu-mipsel: eight hits a frame,
// each the hit's event and hit signal, then an effect script running an emitter on a fighter's
// node, eight setters of it, a plain tint, a ring, a streak, lightning, a trail ribbon, a
// tether, a shock ring, the hit signal 1117 and the emitters' kill-all (eighteen commands), the
// objects ended after the eight (game/effects/tests/guest/commands_bench_program.cpp). A
// figure is a run of 125 frames (1,000 hits) less a run of none, divided by the frames, in CPU
// time (qemu-mipsel's as a child process); `share` is the eight hits' part of a 16.683 ms frame
// and `ns_per_command` a frame's time over its 144 commands.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "cpu_seconds.h"
#include "frames_run.h"
#include "game_effect_commands_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 125;
constexpr double kFrameBudget = 16.683e-3;
constexpr u32 kCommandsPerHit = 18;
constexpr double kCommandsPerFrame = 8 * kCommandsPerHit;

std::vector<u8> input(u32 frames) {
  std::vector<u8> in(sizeof frames);
  std::memcpy(in.data(), &frames, sizeof frames);
  return in;
}

// Processor seconds of one recompiled run; -1 when it did not run every frame, left an
// emitter, or missed or kept an object.
double recompiled_seconds(u32 frames) {
  const double start = bench_support::process_cpu_seconds();
  const test_support::RecompiledRun run = test_support::run_recompiled(
      game_effect_commands_bench_program_program(), test_support::install_game_program_services, 4000000000,
      input(frames));
  const double took = bench_support::process_cpu_seconds() - start;
  u32 words[4] = {~0u, 0, ~0u, 0};
  if (run.result.size() >= sizeof words) std::memcpy(words, run.result.data(), sizeof words);
  const bool whole = words[0] == frames && words[1] == kCommandsPerHit && words[2] == 0 && words[3] == 1;
  return run.stop_reason == test_support::kThreadReturned && whole ? took : -1.0;
}

void per_command(benchmark::State& state) {
  state.counters["ns_per_command"] = benchmark::Counter(
      kCommandsPerFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EffectCommandsHits(benchmark::State& state) {
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not run every hit",
                             recompiled_seconds);
  per_command(state);
}
BENCHMARK(BM_EffectCommandsHits)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef COMMANDS_LINUX_ELF
void BM_EffectCommandsHitsQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, COMMANDS_QEMU_MIPSEL, COMMANDS_LINUX_ELF, input(0), input(kFrames), kFrames,
                                  "qemu-mipsel did not run every hit");
  per_command(state);
}
BENCHMARK(BM_EffectCommandsHitsQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
