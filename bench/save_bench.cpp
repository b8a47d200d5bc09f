// The save image's work recompiled, one run each: the scramble of a record holding every byte
// value (1,024 failed key draws, then stored plain), of a typical (new) record, and the judge
// of a loaded image; and the program with all three under qemu-mipsel on the same guest code,
// against the three recompiled in one run. Each run does 20 rounds: the time per item is one
// scramble or one judge. The qemu figure includes starting qemu-mipsel.
#include <benchmark/benchmark.h>

#include "game_save_bench_guest_program.h"
#include "qemu_run.h"
#include "recompiled_run.h"

namespace {

using kelprun::u32;

constexpr int64_t kRounds = 20;

void run_mode(benchmark::State& state, u32 mode, int64_t items) {
  bench_support::run_recompiled_entry(state, game_save_bench_guest_program(), 2000000000,
                                      [mode](kelprun::Runtime& runtime) {
                                        runtime.memory.store32(
                                            recompiled_game_save_bench_guest::symbols::sym_save_bench_mode, mode);
                                      });
  state.SetItemsProcessed(state.iterations() * items);
}

void BM_ScrambleEveryValueRecompiled(benchmark::State& state) { run_mode(state, 1, kRounds); }
BENCHMARK(BM_ScrambleEveryValueRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrambleTypicalRecompiled(benchmark::State& state) { run_mode(state, 2, kRounds); }
BENCHMARK(BM_ScrambleTypicalRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CompareImageRecompiled(benchmark::State& state) { run_mode(state, 3, kRounds); }
BENCHMARK(BM_CompareImageRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AllThreeRecompiled(benchmark::State& state) { run_mode(state, 0, 3 * kRounds); }
BENCHMARK(BM_AllThreeRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AllThreeQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, SAVE_BENCH_QEMU_MIPSEL, SAVE_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * 3 * kRounds);
}
BENCHMARK(BM_AllThreeQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
