// The game's frame: the built EBOOT.BIN booted in-process on the synthetic disc, host time
// per headless main-loop frame (no picture) against the 33.4 ms of game time it stands for;
// and the game's functions recompiled: MathAtan2Angle16 against the SDK's atan2f and the sine
// table against sinf, 2,000,000 calls each after the tables are built (items are calls; the
// tables alone are the baseline to take off), PadUpdate of four pads, DbgPuts per character.
#include <benchmark/benchmark.h>

#include "booted_game_frames.h"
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

// 200,000 updates of four pads after the tables (take the tables-only baseline off).
void BM_PadUpdate(benchmark::State& state) { run_recompiled(state, Mode::kPadUpdate, 200000); }
BENCHMARK(BM_PadUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

// 20,000 lines of 64 characters; items are characters.
void BM_DbgPuts(benchmark::State& state) { run_recompiled(state, Mode::kDbgPuts, 20000 * 64); }
BENCHMARK(BM_DbgPuts)->Unit(benchmark::kMillisecond)->Iterations(5);

// Boot to the main loop, then time 300 of its frames (from one buffer swap to the one 300
// frames later).
void BM_HeadlessGameFrame(benchmark::State& state) {
  bench_support::time_booted_game_frames(state, 300, [](const kelprun::GuestMemory&) { return true; });
}
BENCHMARK(BM_HeadlessGameFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
