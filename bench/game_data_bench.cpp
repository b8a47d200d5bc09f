// The resource-path builder: 100,000 fighter package paths recompiled, under qemu-mipsel (the
// figure includes starting qemu-mipsel) and made by the host's snprintf; then the same loop
// with build_resource_path dispatched, bare and with the battle-royale redirect as the
// before-dispatch hook. Items are paths, so the time per item is ns per path. Then the battle
// set-up: battles of a run of random battles (game mode 5, sub-mode 1), ns per battle.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data_bench_run.h"
#include "kelprun/dispatch.h"
#include "qemu_run.h"
#include "talvok/merge/merge_patches.h"
#include "talvok_guest_addresses.h"

namespace {

using kelprun::u32;
constexpr u32 kPaths = 100000;

void BM_ResourcePathsRecompiled(benchmark::State& state) { data_bench::run_program(state, kPaths); }
BENCHMARK(BM_ResourcePathsRecompiled)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ResourcePathsQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, DATA_BENCH_QEMU_MIPSEL, DATA_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_ResourcePathsQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The same paths by the host: the three-letter codes from a table, the digits by snprintf.
void BM_ResourcePathsHostSnprintf(benchmark::State& state) {
  std::vector<std::string> codes;
  for (int i = 0; i < 92; ++i) codes.push_back("c" + std::to_string(10 + i % 90));
  char out[256];
  for (auto _ : state) {
    u32 sum = 0;
    for (u32 i = 0; i < kPaths; ++i) {
      const int variant = static_cast<int>(i % 7), number = static_cast<int>(1000 + i % 300), sub = static_cast<int>(i % 3);
      const int dd = (variant + number / 100) % 100, nn = number % 100;
      const char* suffix = (i & 1) != 0 ? ".fpk" : "";
      if (sub == 0) {
        std::snprintf(out, sizeof out, "chr/%s/%02d%02d%s", codes[i % 92].c_str(), dd, nn, suffix);
      } else {
        std::snprintf(out, sizeof out, "chr/%s/%02d%02d_%02d%s", codes[i % 92].c_str(), dd, nn, sub % 100, suffix);
      }
      for (const char* c = out; *c != '\0'; ++c) sum = sum * 31 + static_cast<unsigned char>(*c);
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPaths);
}
BENCHMARK(BM_ResourcePathsHostSnprintf)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ResourcePathsDispatched(benchmark::State& state) {
  kelprun::set_before_dispatch_hook(nullptr);
  data_bench::run_calls(state, kPaths);
}
BENCHMARK(BM_ResourcePathsDispatched)->Unit(benchmark::kMillisecond)->Iterations(5);

void redirect(kelprun::Runtime& runtime, kelprun::AllegrexContext& ctx, u32 pc, u32) {
  talvok::redirect_battle_royale_models(runtime, ctx, pc);
}

void BM_ResourcePathsDispatchedHooked(benchmark::State& state) {
  kelprun::set_before_dispatch_hook(redirect);
  data_bench::run_calls(state, kPaths);
  kelprun::set_before_dispatch_hook(nullptr);
}
BENCHMARK(BM_ResourcePathsDispatchedHooked)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr u32 kBattles = 5000;

void BM_SetupBattle(benchmark::State& state) { data_bench::run_setups(state, kBattles); }
BENCHMARK(BM_SetupBattle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
