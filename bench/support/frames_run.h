// The frame benchmarks' game programs read two words, the frames to run and the mode; the
// cost of a run is the difference of a run of all frames and a run of none.
#pragma once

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

}  // namespace bench_support
