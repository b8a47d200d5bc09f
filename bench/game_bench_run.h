// The game's benchmark program (game/tests/guest/bench_program.cpp) run recompiled in one of
// its modes; the items of a run give the time per item.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "bench_modes.h"
#include "game_bench_guest_program.h"
#include "kelprun/dispatch.h"
#include "kelprun/hle.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "support/guest_program_run.h"

namespace game_bench {

using kelprun::u32;

constexpr u32 kLoadBase = 0x08804000;

using Mode = BenchMode;

inline void run_recompiled(benchmark::State& state, Mode mode, int64_t items_per_run) {
  const test_support::RecompiledProgram program = game_bench_guest_program();
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
  for (auto _ : state) {
    state.PauseTiming();
    kelprun::reset_dispatch_state();
    auto runtime = std::make_unique<kelprun::Runtime>(0x2000000);
    kelprun::load_psp_segments(executable, runtime->memory, kLoadBase);
    program.register_code(*runtime);
    test_support::install_thread_return(*runtime);
    // The maths tables read the clock for their seed: a clock at 0.
    kelprun::register_hle(*runtime, "sceRtc", 0x3F7AD767,
                          [](kelprun::Runtime& r, kelprun::AllegrexContext& ctx) {
                            r.memory.store32(ctx.arg(0), 0);
                            r.memory.store32(ctx.arg(0) + 4, 0);
                            ctx.v0() = 0;
                          });
    runtime->memory.store32(recompiled_game_bench_guest::symbols::sym_bench_mode,
                            static_cast<u32>(mode));
    runtime->context.sp() = 0x09F00000;
    runtime->context.ra() = test_support::kThreadReturnAddress;
    state.ResumeTiming();
    kelprun::run_loop(*runtime, executable.entry_address(kLoadBase), 1000000000);
    state.PauseTiming();
    if (runtime->error_text() != test_support::kThreadReturned) {
      state.SkipWithError(runtime->error_text().c_str());
      break;
    }
    runtime.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * items_per_run);
}

}  // namespace game_bench
