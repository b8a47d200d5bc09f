// The game's heap, tasks and node pool as a guest program: the 100,000-step heap trace
// recompiled, under qemu-mipsel, and recompiled with every search from the first block (a
// naive first fit); a walk of TaskRunAll over 1,000 tasks; NodeNew with 511 of 512 nodes in
// use. Items are heap steps, task calls and node allocations, so the time per item is ns/op.
// The trace here skips the ring walk the heap test does after every step. The qemu figure
// includes starting qemu-mipsel.
#include <benchmark/benchmark.h>

#include "game_bench_run.h"
#include "qemu_run.h"

namespace {

using game_bench::Mode;
using game_bench::run_recompiled;

void BM_HeapTraceRecompiled(benchmark::State& state) {
  run_recompiled(state, Mode::kTrace, 100000);
}
BENCHMARK(BM_HeapTraceRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HeapTraceNaiveFirstFit(benchmark::State& state) {
  run_recompiled(state, Mode::kTraceNaive, 100000);
}
BENCHMARK(BM_HeapTraceNaiveFirstFit)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HeapTraceQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, GAME_BENCH_QEMU_MIPSEL, GAME_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_HeapTraceQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_TaskRunAllOver1000Tasks(benchmark::State& state) {
  run_recompiled(state, Mode::kTaskWalk, 1000 * 100);
}
BENCHMARK(BM_TaskRunAllOver1000Tasks)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_NodeNewWith511InUse(benchmark::State& state) {
  run_recompiled(state, Mode::kNodeNew, 20000);
}
BENCHMARK(BM_NodeNewWith511InUse)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
