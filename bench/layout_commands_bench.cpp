// The layout commands recompiled (game/script/tests/guest/layouts_bench_program.cpp): a menu
// script that builds a 64-part layout (set-up, texture coordinates and three tracks a part)
// and then runs its seven frame commands for 2000 frames, beside the same program under
// qemu-mipsel (the figure includes starting qemu-mipsel). Items: commands; a menu frame's
// commands take 7 x the time of one, against a frame of 33.367 ms.
#include <benchmark/benchmark.h>

#include "game_script_layoutbench_guest_program.h"
#include "layouts_bench_modes.h"
#include "qemu_run.h"
#include "recompiled_run.h"

namespace {

constexpr int64_t kCommands = LAYOUTS_BENCH_BUILD_COMMANDS + int64_t{LAYOUTS_BENCH_FRAMES} * LAYOUTS_BENCH_FRAME_COMMANDS;

void BM_LayoutMenuRecompiled(benchmark::State& state) {
  bench_support::run_recompiled_entry(state, game_script_layoutbench_guest_program(), 4000000000u,
                                      [](kelprun::Runtime&) {});
  state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_LayoutMenuRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LayoutMenuQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, LAYOUTS_BENCH_QEMU_MIPSEL, LAYOUTS_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(BM_LayoutMenuQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
