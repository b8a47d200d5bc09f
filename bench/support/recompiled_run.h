#pragma once
// Runs a recompiled guest program from its entry in a new runtime once per benchmark
// iteration and times only the run. `prepare` sets up the fresh runtime before the clock
// starts (a mode word, extra host calls, hooks); `finish` reads it after the run. A run that
// does not return from its first thread ends the benchmark with its stop reason.
#include <benchmark/benchmark.h>

#include <memory>

#include "kelprun/dispatch.h"
#include "kelprun/psp_executable.h"
#include "kelprun/runtime.h"
#include "support/guest_program_run.h"

namespace bench_support {

constexpr kelprun::u32 kLoadBase = 0x08804000;
constexpr kelprun::u32 kStackTop = 0x09F00000;

template <typename Prepare, typename Finish>
void run_recompiled_entry(benchmark::State& state, const test_support::RecompiledProgram& program,
                          kelprun::u64 dispatch_cap, Prepare prepare, Finish finish) {
  const kelprun::PspExecutable executable = kelprun::read_psp_executable(program.psp_elf);
  for (auto _ : state) {
    state.PauseTiming();
    kelprun::reset_dispatch_state();
    auto runtime = std::make_unique<kelprun::Runtime>(0x2000000);
    kelprun::load_psp_segments(executable, runtime->memory, kLoadBase);
    program.register_code(*runtime);
    test_support::install_thread_return(*runtime);
    prepare(*runtime);
    runtime->context.sp() = kStackTop;
    runtime->context.ra() = test_support::kThreadReturnAddress;
    state.ResumeTiming();
    kelprun::run_loop(*runtime, executable.entry_address(kLoadBase), dispatch_cap);
    state.PauseTiming();
    if (runtime->error_text() != test_support::kThreadReturned) {
      state.SkipWithError(runtime->error_text().c_str());
      break;
    }
    finish(*runtime);
    runtime.reset();
    state.ResumeTiming();
  }
  kelprun::reset_dispatch_state();
}

template <typename Prepare>
void run_recompiled_entry(benchmark::State& state, const test_support::RecompiledProgram& program,
                          kelprun::u64 dispatch_cap, Prepare prepare) {
  run_recompiled_entry(state, program, dispatch_cap, prepare, [](kelprun::Runtime&) {});
}

}  // namespace bench_support
