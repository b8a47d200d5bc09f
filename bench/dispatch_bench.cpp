// Cost of the run loop's top-level step, of a nested dispatch and of the host accessors.
#include <benchmark/benchmark.h>

#include "kelprun/dispatch.h"
#include "kelprun/memory_view.h"
#include "kelprun/runtime.h"

namespace kelprun {
namespace {

constexpr u32 kStart = 0x08804000;
// The functions sit 4 bytes apart, so 1024 of them fill 0x08804000 to 0x08804FFF, inside the
// 0x4000 bytes registered for unit 0.
constexpr u32 kFunctions = 1024;

// Each function moves to the next; the last loops back to the first.
bool next_function(Runtime&, AllegrexContext& ctx) {
  // From 0x08804FFC the next address would be 0x08805000, where no function is registered, so pc
  // wraps to kStart and the chain never ends by itself.
  ctx.pc() = ctx.pc() + 4 == kStart + 4 * kFunctions ? kStart : ctx.pc() + 4;
  return true;
}

bool leaf_unit_entry(Runtime&, AllegrexContext& ctx) {
  ctx.v0() += 1;
  return true;
}

// Does the same work as leaf_unit_entry, so the two nested benchmarks differ in how the call is
// dispatched, not in what the callee does.
bool leaf_unit_body(Runtime&, AllegrexContext& ctx, u32, MemoryView*) {
  ctx.v0() += 1;
  return true;
}

void BM_RunLoopTopLevelStep(benchmark::State& state) {
  reset_dispatch_state();
  Runtime rt(0x2000000);
  rt.register_unit(0, kStart, 0x4000, next_function, nullptr);
  for (u32 i = 0; i < kFunctions; ++i) rt.register_function(kStart + 4 * i, next_function, "recomp_unit_0000");
  set_slice_callback([](Runtime&, AllegrexContext&) {}, 4096);
  // 65,536 steps are 64 laps of the 1024 functions; counting them as items below makes the
  // reported rate one per step, not per run_loop call.
  constexpr u64 kSteps = 1 << 16;
  for (auto _ : state) {
    run_loop(rt, kStart, kSteps);
    benchmark::DoNotOptimize(rt.context.pc());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSteps));
  reset_dispatch_state();
}
BENCHMARK(BM_RunLoopTopLevelStep);

void BM_NestedDispatchByPc(benchmark::State& state) {
  reset_dispatch_state();
  Runtime rt(0x2000000);
  rt.register_unit(1, kStart + 0x4000, 0x4000, leaf_unit_entry, nullptr);
  rt.register_function(kStart + 0x4000, leaf_unit_entry, "recomp_unit_0001");
  for (auto _ : state) {
    // Set on every pass, so the target does not depend on what the previous dispatch left in pc.
    rt.context.pc() = kStart + 0x4000;
    benchmark::DoNotOptimize(dispatch_by_pc(rt, rt.context, nullptr));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_NestedDispatchByPc);

// As generated code makes it: with the caller's memory view, so the unit's body runs.
void BM_NestedDispatchByPcWithView(benchmark::State& state) {
  reset_dispatch_state();
  Runtime rt(0x2000000);
  rt.register_unit(1, kStart + 0x4000, 0x4000, leaf_unit_entry, leaf_unit_body);
  rt.register_function(kStart + 0x4000, leaf_unit_entry, "recomp_unit_0001");
  // Built once before the timed loop, so its cost stays out of the figure.
  MemoryView view = make_memory_view(rt);
  for (auto _ : state) {
    rt.context.pc() = kStart + 0x4000;
    benchmark::DoNotOptimize(dispatch_by_pc(rt, rt.context, &view));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_NestedDispatchByPcWithView);

void BM_GuestRamLoadStore(benchmark::State& state) {
  Runtime rt(0x2000000);
  u32 address = 0x08900000;
  for (auto _ : state) {
    rt.memory.store32(address, address);
    benchmark::DoNotOptimize(rt.memory.load32(address));
    // Walks 64 KiB word by word: after 0x0890FFFC it returns to 0x08900000, so 16,384 different
    // words are touched in turn.
    address = address + 4 == 0x08910000 ? 0x08900000 : address + 4;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_GuestRamLoadStore);

}  // namespace
}  // namespace kelprun
