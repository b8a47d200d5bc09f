// A menu frame of the item list recompiled (game/script/tests/guest/progress_bench_program.cpp):
// 50 entries filled by item_count (the n-th obtained item by flag class, all 479 items
// obtained) and 20 name-code reads, beside the same frames under qemu-mipsel (the figure
// includes starting qemu-mipsel). Items: frames; a menu frame has 33.367 ms, the list's
// share is meant to stay under 1 ms.
#include <benchmark/benchmark.h>

#include "game_script_progressbench_guest_program.h"
#include "progress_bench_modes.h"
#include "qemu_run.h"
#include "recompiled_run.h"

namespace {

namespace symbols = recompiled_game_script_progressbench_guest::symbols;

// Arg: the frames stepped; 0 times the program's set-up alone, which the frames' figure includes.
void BM_MenuItemListRecompiled(benchmark::State& state) {
  const auto frames = static_cast<kelprun::u32>(state.range(0));
  bench_support::run_recompiled_entry(state, game_script_progressbench_guest_program(), 4000000000u,
                                      [frames](kelprun::Runtime& runtime) {
                                        runtime.memory.store32(symbols::sym_progress_bench_frames, frames);
                                      });
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_MenuItemListRecompiled)->Arg(0)->Arg(PROGRESS_BENCH_FRAMES)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_MenuItemListQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, PROGRESS_BENCH_QEMU_MIPSEL, PROGRESS_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * PROGRESS_BENCH_FRAMES);
}
BENCHMARK(BM_MenuItemListQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
