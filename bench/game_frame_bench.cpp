// The game's angle functions recompiled: MathAtan2Angle16 against the SDK's atan2f and the
// sine table against sinf, 2,000,000 calls each after the tables are built (items are calls);
// the tables alone are the baseline to take off.
#include <benchmark/benchmark.h>

#include "game_bench_run.h"

namespace {

using game_bench::Mode;
using game_bench::run_recompiled;

constexpr int64_t kCalls = 2000000;

void BM_Atan2Angle16Table(benchmark::State& state) {
  run_recompiled(state, Mode::kAtan2Table, kCalls);
}
BENCHMARK(BM_Atan2Angle16Table)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Atan2fSdk(benchmark::State& state) { run_recompiled(state, Mode::kAtan2Sdk, kCalls); }
BENCHMARK(BM_Atan2fSdk)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SineTable(benchmark::State& state) { run_recompiled(state, Mode::kSineTable, kCalls); }
BENCHMARK(BM_SineTable)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SinfSdk(benchmark::State& state) { run_recompiled(state, Mode::kSineSdk, kCalls); }
BENCHMARK(BM_SinfSdk)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TablesOnly(benchmark::State& state) { run_recompiled(state, Mode::kTablesOnly, 1); }
BENCHMARK(BM_TablesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
