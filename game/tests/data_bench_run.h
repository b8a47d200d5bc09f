// The game-data benchmark's runs: its program recompiled from its entry, and the path loop of
// the game-data program (build_resource_path dispatched) through GuestCall.
#pragma once

#include <benchmark/benchmark.h>

#include "game_data_bench_guest_program.h"
#include "game_data_calls_program.h"
#include "recompiled_run.h"
#include "support/guest_call.h"

namespace data_bench {

using kelprun::u32;

inline void run_program(benchmark::State& state, u32 paths) {
  bench_support::run_recompiled_entry(state, game_data_bench_guest_program(), 1000000000, [](kelprun::Runtime&) {});
  state.SetItemsProcessed(state.iterations() * paths);
}

inline void run_calls(benchmark::State& state, u32 paths) {
  namespace symbols = recompiled_game_data_calls::symbols;
  GuestCall guest(game_data_calls_program());
  u32 result = 0;
  if (!guest.call(symbols::sym_GdTablesInit, {}, result)) {
    state.SkipWithError("the tables did not fill");
    return;
  }
  for (auto _ : state) {
    if (!guest.call(symbols::sym_data_bench_paths, {paths}, result)) {
      state.SkipWithError(guest.runtime().error_text().c_str());
      break;
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * paths);
}

}  // namespace data_bench
