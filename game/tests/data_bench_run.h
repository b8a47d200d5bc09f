// The game-data benchmark's runs: its program recompiled from its entry, and the path and
// set-up loops of the game-data program (build_resource_path dispatched) through GuestCall.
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

// Calls `loop` (count) of the game-data program, after the start-up's tables, per iteration.
inline void run_loop_calls(benchmark::State& state, u32 loop, u32 count) {
  namespace symbols = recompiled_game_data_calls::symbols;
  GuestCall guest(game_data_calls_program());
  u32 result = 0;
  if (!guest.call(symbols::sym_GdTablesInit, {}, result)) {
    state.SkipWithError("the tables did not fill");
    return;
  }
  for (auto _ : state) {
    if (!guest.call(loop, {count}, result)) {
      state.SkipWithError(guest.runtime().error_text().c_str());
      break;
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

inline void run_calls(benchmark::State& state, u32 paths) {
  run_loop_calls(state, recompiled_game_data_calls::symbols::sym_data_bench_paths, paths);
}

// Battles set up one after another in a run of random battles.
inline void run_setups(benchmark::State& state, u32 battles) {
  run_loop_calls(state, recompiled_game_data_calls::symbols::sym_data_bench_setups, battles);
}

}  // namespace data_bench
