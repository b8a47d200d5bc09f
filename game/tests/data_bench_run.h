// The game-data benchmark's runs: its program recompiled from its entry, and the path loop of
// the game-data program (build_resource_path dispatched) through GuestCall.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "game_data_bench_guest_program.h"
#include "game_data_calls_program.h"
#include "kelprun/dispatch.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "support/guest_call.h"
#include "support/guest_program_run.h"

namespace data_bench {

using kelprun::u32;

inline void run_program(benchmark::State& state, u32 paths) {
  const test_support::RecompiledProgram program = game_data_bench_guest_program();
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
  for (auto _ : state) {
    state.PauseTiming();
    kelprun::reset_dispatch_state();
    auto runtime = std::make_unique<kelprun::Runtime>(0x2000000);
    kelprun::load_psp_segments(executable, runtime->memory, 0x08804000);
    program.register_code(*runtime);
    test_support::install_thread_return(*runtime);
    runtime->context.sp() = GuestCall::kStackTop;
    runtime->context.ra() = test_support::kThreadReturnAddress;
    state.ResumeTiming();
    kelprun::run_loop(*runtime, executable.entry_address(0x08804000), 1000000000);
    state.PauseTiming();
    if (runtime->error_text() != test_support::kThreadReturned) {
      state.SkipWithError(runtime->error_text().c_str());
      break;
    }
    runtime.reset();
    state.ResumeTiming();
  }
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
