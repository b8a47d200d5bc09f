// The frame benchmarks' game programs read two words, the frames to run and the mode; the
// cost of a run is the difference of a run of all frames and a run of none.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "cpu_seconds.h"
#include "kelprun/types.h"
#include "support/guest_program_run.h"

namespace bench_support {

inline std::vector<kelprun::u8> frames_input(kelprun::u32 frames, kelprun::u32 mode) {
  const kelprun::u32 head[2] = {frames, mode};
  return {reinterpret_cast<const kelprun::u8*>(head), reinterpret_cast<const kelprun::u8*>(head) + sizeof head};
}

// Processor seconds of one recompiled run of the program on that input; -1 when it does not
// return from its first thread.
inline double recompiled_frames_seconds(const test_support::RecompiledProgram& program, kelprun::u32 frames,
                                        kelprun::u32 mode) {
  const double start = process_cpu_seconds();
  const test_support::RecompiledRun run = test_support::run_recompiled(
      program, test_support::install_game_program_services, 4000000000, frames_input(frames, mode));
  const double took = process_cpu_seconds() - start;
  return run.stop_reason == test_support::kThreadReturned ? took : -1.0;
}

// The frame benchmarks' loop: each iteration's time is one frame's, the difference of a run of
// `frames` frames and a run of none (`run(n)` gives a run's seconds, or -1 when it failed, which
// stops the benchmark with `failure`); "share" is that frame's part of `frame_budget` seconds.
template <typename Run>
void time_frames(benchmark::State& state, kelprun::u32 frames, double frame_budget, const char* failure, Run run) {
  double seconds = 0;
  for (auto _ : state) {
    const double base = run(0), full = run(frames);
    if (base < 0 || full < 0) {
      state.SkipWithError(failure);
      break;
    }
    seconds = std::max(full - base, 1e-9) / frames;
    state.SetIterationTime(seconds);
  }
  state.counters["share"] = seconds / frame_budget;
}

}  // namespace bench_support
