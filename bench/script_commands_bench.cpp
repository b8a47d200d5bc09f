// The command families recompiled (game/script/tests/guest/commands_bench_program.cpp): a
// counted loop of integer, float and vector commands (items: commands) beside the same loop
// under qemu-mipsel (the figure includes starting qemu-mipsel) and beside its arithmetic in
// host C++; and 60 frames of 100 menu-like programs of 8 threads, each thread waiting once
// and running ten commands a frame (items: game frames; a frame has 33.4 ms).
#include <benchmark/benchmark.h>

#include "commands_bench_modes.h"
#include "game_script_cmdbench_guest_program.h"
#include "qemu_run.h"
#include "recompiled_run.h"

namespace {

using kelprun::u32;
namespace symbols = recompiled_game_script_cmdbench_guest::symbols;

void run(benchmark::State& state, CommandsBenchMode mode, int64_t items_per_run) {
  bench_support::run_recompiled_entry(state, game_script_cmdbench_guest_program(), 4000000000u,
                                      [mode](kelprun::Runtime& runtime) {
                                        runtime.memory.store32(symbols::sym_commands_bench_mode,
                                                               static_cast<u32>(mode));
                                      });
  state.SetItemsProcessed(state.iterations() * items_per_run);
}

void BM_CountedLoopRecompiled(benchmark::State& state) {
  run(state, kCommandsBenchCounted, COMMANDS_BENCH_COMMANDS);
}
BENCHMARK(BM_CountedLoopRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CountedLoopQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, COMMANDS_BENCH_QEMU_MIPSEL, COMMANDS_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * COMMANDS_BENCH_COMMANDS);
}
BENCHMARK(BM_CountedLoopQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The loop's arithmetic as host code: the same values, one round per ten commands and the
// loop end.
void BM_CountedLoopHostArithmetic(benchmark::State& state) {
  for (auto _ : state) {
    int32_t r2 = 0, r3 = 0, r4 = 0, r21 = 0;
    float r5 = 0, r6 = 0, r7 = 0, dot = 0;
    float v[3] = {1, 2, 3}, w[3] = {0.5f, 0.25f, 0.125f}, s[3];
    for (int round = 0; round < 100000; ++round) {
      r2 = static_cast<int32_t>(static_cast<uint32_t>(r2) + 3);
      r3 = static_cast<int32_t>(static_cast<uint32_t>(r2) * 5);
      r4 = static_cast<int32_t>(static_cast<uint32_t>(r3) - static_cast<uint32_t>(r2));
      r21 = r4 - r3;
      r5 += 1.5f;
      r6 = r5 * 0.5f;
      r7 = r6 - r5;
      for (int i = 0; i < 3; ++i) s[i] = v[i] + w[i];
      for (int i = 0; i < 3; ++i) v[i] = s[i] * 0.5f;
      dot = v[0] * w[0] + v[1] * w[1] + v[2] * w[2];
      benchmark::DoNotOptimize(r21);
      benchmark::DoNotOptimize(r7);
      benchmark::DoNotOptimize(dot);
    }
    benchmark::DoNotOptimize(r2 + r4);
  }
  state.SetItemsProcessed(state.iterations() * COMMANDS_BENCH_COMMANDS);
}
BENCHMARK(BM_CountedLoopHostArithmetic)->Unit(benchmark::kMillisecond);

void BM_HundredMenuProgramsAFrame(benchmark::State& state) {
  run(state, kCommandsBenchMenus, COMMANDS_BENCH_FRAMES);
}
BENCHMARK(BM_HundredMenuProgramsAFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
