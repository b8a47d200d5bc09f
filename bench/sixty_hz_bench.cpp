// Cost of 60 Hz pacing on the dispatch path: the two call hooks at an address they do not watch
// (against the dispatch with no hook and with hooks that do nothing), the probe at a rescaling site and at the script step,
// and one hash-log line's 34 MiB of XXH64 (a share of the 16.683 ms frame).
#include <benchmark/benchmark.h>

#include <vector>

#include "kelprun/checksums.h"
#include "kelprun/dispatch.h"
#include "kelprun/runtime.h"
#include "talvok/determinism/determinism.h"

namespace {

using kelprun::AllegrexContext;
using kelprun::Runtime;
using kelprun::u32;

constexpr u32 kStart = 0x08804000;
constexpr u32 kLeaf = kStart + 0x4000;
constexpr u32 kRuleSite = 0x0896D808;  // a kind 0 row, bound at its own number here
constexpr u32 kScriptStep = 0x08895024;

constexpr u32 kCaller = kStart + 0x100;

// A function that returns to its caller, as guest code does: its after hook runs at once.
bool leaf(Runtime&, AllegrexContext& ctx) {
  ctx.v0() += 1;
  ctx.pc() = ctx.ra();
  return true;
}

void nothing(Runtime&, AllegrexContext&, u32, u32) {}
void before(Runtime& runtime, AllegrexContext& ctx, u32 pc, u32) { talvok::determinism_before_call(runtime, ctx, pc); }
void after(Runtime& runtime, AllegrexContext&, u32 pc, u32) { talvok::determinism_after_call(runtime, pc); }

// Every row bound at its number: the probe walks the whole table.
talvok::SixtyHzSites all_rows_bound() {
  return talvok::bind_sixty_hz_sites([](std::string_view label) -> std::optional<u32> {
    if (label.starts_with("Rescale")) return static_cast<u32>(std::stoul(std::string(label.substr(7)), nullptr, 16));
    return std::nullopt;
  });
}

// kSixtyHzEveryCall: the 60 Hz hooks as a pair that also serves owners watching every call.
enum class Hooks { kNone, kEmpty, kSixtyHz, kSixtyHzEveryCall };

void dispatch(benchmark::State& state, Hooks hooks) {
  kelprun::reset_dispatch_state();
  talvok::reset_determinism_state();
  Runtime rt(0x2000000);
  rt.register_unit(1, kLeaf, 0x4000, leaf, nullptr);
  rt.register_function(kLeaf, leaf, "recomp_unit_0001");
  if (hooks == Hooks::kEmpty) {
    kelprun::set_before_dispatch_hook(nothing);
    kelprun::set_after_dispatch_hook(nothing);
  }
  if (hooks == Hooks::kSixtyHz || hooks == Hooks::kSixtyHzEveryCall) {
    talvok::determinism_setup({});
    kelprun::set_before_dispatch_hook(before);
    kelprun::set_after_dispatch_hook(after);
  }
  if (hooks == Hooks::kSixtyHz) kelprun::set_dispatch_watch(talvok::determinism_watched_calls());
  for (auto _ : state) {
    rt.context.pc() = kLeaf;
    rt.context.ra() = kCaller;
    benchmark::DoNotOptimize(kelprun::dispatch_by_pc(rt, rt.context, nullptr));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  kelprun::reset_dispatch_state();
  talvok::reset_determinism_state();
}

void BM_DispatchWithoutHooks(benchmark::State& state) { dispatch(state, Hooks::kNone); }
BENCHMARK(BM_DispatchWithoutHooks);

// The runtime's hooked path with hooks that do nothing: what any pair of hooks costs.
void BM_DispatchWithEmptyHooks(benchmark::State& state) { dispatch(state, Hooks::kEmpty); }
BENCHMARK(BM_DispatchWithEmptyHooks);

// The 60 Hz hooks watching only the calls they act on.
void BM_DispatchWithSixtyHzHooks(benchmark::State& state) { dispatch(state, Hooks::kSixtyHz); }
BENCHMARK(BM_DispatchWithSixtyHzHooks);

void BM_DispatchWithSixtyHzHooksSeeingEveryCall(benchmark::State& state) { dispatch(state, Hooks::kSixtyHzEveryCall); }
BENCHMARK(BM_DispatchWithSixtyHzHooksSeeingEveryCall);

void probe(benchmark::State& state, u32 site) {
  talvok::reset_determinism_state();
  Runtime rt(0x2000000);
  talvok::determinism_setup(all_rows_bound());
  // sw a1, 0(a0) storing into a word outside any fighter.
  rt.memory.store32(kRuleSite, 0x2Bu << 26 | 4 << 21 | 5 << 16);
  rt.context.a0() = 0x09100000;
  for (auto _ : state) {
    rt.memory.store32(0x09100000, 0x41000000);
    talvok::sixty_hz_probe(rt, rt.context, site);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  kelprun::reset_dispatch_state();
  talvok::reset_determinism_state();
}

void BM_ProbeAtARuleSite(benchmark::State& state) { probe(state, kRuleSite); }
BENCHMARK(BM_ProbeAtARuleSite);

void BM_ProbeAtTheScriptStep(benchmark::State& state) { probe(state, kScriptStep); }
BENCHMARK(BM_ProbeAtTheScriptStep);

// RAM and video memory, as one hash-log line hashes them.
void BM_HashLogLineMemory(benchmark::State& state) {
  Runtime rt(0x2000000);
  const kelprun::u8* ram = rt.memory.host_pointer(0x08000000, 0x2000000);
  const kelprun::u8* vram = rt.memory.host_pointer(0x04000000, 0x200000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(kelprun::state_hash(ram, 0x2000000));
    benchmark::DoNotOptimize(kelprun::state_hash(vram, 0x200000));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 0x2200000);
}
BENCHMARK(BM_HashLogLineMemory)->Unit(benchmark::kMillisecond);

}  // namespace
