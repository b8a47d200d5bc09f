// A busy hit frame of the effect objects, recompiled and beside it under qemu-mipsel: two
// ring bands, a flash and a vignette tint, a tether, a screen wave, a weapon trail with its
// tail, a screen shatter broken into 198 shards, two rings, two streaks, a swing sheet, a
// 128-sample trail ribbon and lightning of 8 bolts stepped and drawn in the effect list's four
// passes (game/effects/tests/guest/objects_bench_program.cpp). A figure is
// a run of 600 frames less a run of none (the program's start and set-up), divided by the
// frames, in CPU time (qemu-mipsel's as a child process); `share` is its part of a 16.683 ms
// frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "cpu_seconds.h"
#include "frames_run.h"
#include "game_effect_objects_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr u32 kFrames = 600;
constexpr double kFrameBudget = 16.683e-3;

std::vector<u8> input(u32 frames) {
  std::vector<u8> in(sizeof frames);
  std::memcpy(in.data(), &frames, sizeof frames);
  return in;
}

struct Scene {
  u32 tasks = 0, list_words = 0;
};

// Processor seconds of one recompiled run; -1 when it did not run every frame.
double recompiled_seconds(u32 frames, Scene* scene) {
  const double start = bench_support::process_cpu_seconds();
  const test_support::RecompiledRun run = test_support::run_recompiled(
      game_effect_objects_bench_program_program(), test_support::install_game_program_services, 4000000000, input(frames));
  const double took = bench_support::process_cpu_seconds() - start;
  u32 done = ~0u;
  if (run.result.size() >= 12) {
    std::memcpy(&done, run.result.data(), 4);
    std::memcpy(&scene->tasks, run.result.data() + 4, 4);
    std::memcpy(&scene->list_words, run.result.data() + 8, 4);
  }
  return run.stop_reason == test_support::kThreadReturned && done == frames ? took : -1.0;
}

void BM_EffectObjectsFrame(benchmark::State& state) {
  Scene scene;
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not run every frame",
                             [&scene](u32 frames) { return recompiled_seconds(frames, &scene); });
  state.counters["tasks"] = scene.tasks;
  state.counters["list_words"] = scene.list_words;
}
BENCHMARK(BM_EffectObjectsFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef OBJECTS_LINUX_ELF
void BM_EffectObjectsFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, OBJECTS_QEMU_MIPSEL, OBJECTS_LINUX_ELF, input(0), input(kFrames), kFrames,
                                  "qemu-mipsel did not run every frame");
}
BENCHMARK(BM_EffectObjectsFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
