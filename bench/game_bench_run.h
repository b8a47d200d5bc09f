// The game's benchmark program (game/tests/guest/bench_program.cpp) run recompiled in one of
// its modes; the items of a run give the time per item.
#pragma once

#include <benchmark/benchmark.h>

#include "bench_modes.h"
#include "game_bench_guest_program.h"
#include "kelprun/hle.h"
#include "recompiled_run.h"

namespace game_bench {

using kelprun::u32;

using Mode = BenchMode;

inline void run_recompiled(benchmark::State& state, Mode mode, int64_t items_per_run) {
  bench_support::run_recompiled_entry(state, game_bench_guest_program(), 1000000000, [mode](kelprun::Runtime& runtime) {
    // The maths tables read the clock for their seed: a clock at 0.
    kelprun::register_hle(runtime, "sceRtc", 0x3F7AD767, [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
      r.memory.store32(ctx.arg(0), 0);
      r.memory.store32(ctx.arg(0) + 4, 0);
      ctx.v0() = 0;
    });
    runtime.memory.store32(recompiled_game_bench_guest::symbols::sym_bench_mode, static_cast<u32>(mode));
  });
  state.SetItemsProcessed(state.iterations() * items_per_run);
}

}  // namespace game_bench
