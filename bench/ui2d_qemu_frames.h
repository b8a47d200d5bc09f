// The 2D benchmarks' qemu figure, when the build found qemu-mipsel: a frame's time under qemu
// is a run of kQemuFrames frames of the scene less a run of none (qemu's start, the input's
// read and the scene's set-up), divided by the frames.
#pragma once

#ifdef UI2D_LINUX_ELF
#include <benchmark/benchmark.h>

#include "support/qemu_rounds.h"
#include "ui2d_bench_input.h"

namespace ui2d_bench {

constexpr kelprun::u32 kQemuFrames = 200;

inline void time_qemu_frames(benchmark::State& state, ui2d_test::BenchScene scene) {
  bench_support::time_qemu_rounds(state, UI2D_QEMU_MIPSEL, UI2D_LINUX_ELF, ui2d_test::bench_input(scene, 0),
                                  ui2d_test::bench_input(scene, kQemuFrames), kQemuFrames,
                                  "qemu-mipsel did not draw every frame");
}

}  // namespace ui2d_bench
#endif
