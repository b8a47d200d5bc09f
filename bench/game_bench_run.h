// The game's benchmark program (game/tests/guest/bench_program.cpp) run recompiled in one of
// its modes; the items of a run give the time per item.
#pragma once

#include <benchmark/benchmark.h>

#include "bench_modes.h"
#include "game_bench_guest_program.h"
#include "recompiled_run.h"
#include "support/clock_at_zero.h"

namespace game_bench {

using kelprun::u32;

using Mode = BenchMode;

inline void run_recompiled(benchmark::State& state, Mode mode, int64_t items_per_run) {
  bench_support::run_recompiled_entry(state, game_bench_guest_program(), 1000000000, [mode](kelprun::Runtime& runtime) {
    // The maths tables read the clock for their seed: a clock at 0.
    test_support::register_clock_at_zero(runtime);
    runtime.memory.store32(recompiled_game_bench_guest::symbols::sym_bench_mode, static_cast<u32>(mode));
  });
  state.SetItemsProcessed(state.iterations() * items_per_run);
}

}  // namespace game_bench
