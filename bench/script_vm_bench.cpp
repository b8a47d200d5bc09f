// The script machine recompiled (game/script/tests/guest/bench_program.cpp): SeqRunFrame
// over 64 programs of 8 waiting threads (items: thread-frames), and a one-operand command in
// a tight loop (items: commands) as the game is generated, with its watched entries
// dispatched; generated without the dispatched list; with before- and after-call hooks that
// watch other addresses; and under qemu-mipsel (the figure includes starting qemu-mipsel).
#include <benchmark/benchmark.h>

#include "bench_modes.h"
#include "game_script_bench_guest_program.h"
#include "game_script_bench_plain_program.h"
#include "kelprun/dispatch.h"
#include "qemu_run.h"
#include "recompiled_run.h"

namespace {

using kelprun::u32;

constexpr u32 kUnwatched = 0x08000000;  // no guest function lives there

struct Program {
  test_support::RecompiledProgram program;
  u32 mode_symbol;
};

Program watched() {
  return {game_script_bench_guest_program(), recompiled_game_script_bench_guest::symbols::sym_script_bench_mode};
}

Program plain() {
  return {game_script_bench_plain_program(), recompiled_game_script_bench_plain::symbols::sym_script_bench_mode};
}

// The hooks of a host feature that acts at one address only.
u32 hook_hits = 0;
void watch_other(kelprun::Runtime&, kelprun::AllegrexContext&, u32 pc, u32) {
  if (pc == kUnwatched) ++hook_hits;
}

void run(benchmark::State& state, const Program& which, ScriptBenchMode mode, bool hooks,
         int64_t items_per_run) {
  bench_support::run_recompiled_entry(state, which.program, 4000000000u, [&](kelprun::Runtime& runtime) {
    if (hooks) {
      kelprun::set_before_dispatch_hook(watch_other);
      kelprun::set_after_dispatch_hook(watch_other);
    }
    runtime.memory.store32(which.mode_symbol, static_cast<u32>(mode));
  });
  state.SetItemsProcessed(state.iterations() * items_per_run);
}

void BM_RunFrame64Programs8WaitingThreads(benchmark::State& state) {
  run(state, watched(), kScriptBenchFrames, false, SCRIPT_BENCH_THREAD_FRAMES);
}
BENCHMARK(BM_RunFrame64Programs8WaitingThreads)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneOperandCommandAsBuilt(benchmark::State& state) {
  run(state, watched(), kScriptBenchCommands, false, SCRIPT_BENCH_COMMANDS);
}
BENCHMARK(BM_OneOperandCommandAsBuilt)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneOperandCommandNotDispatched(benchmark::State& state) {
  run(state, plain(), kScriptBenchCommands, false, SCRIPT_BENCH_COMMANDS);
}
BENCHMARK(BM_OneOperandCommandNotDispatched)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneOperandCommandWithHooks(benchmark::State& state) {
  run(state, watched(), kScriptBenchCommands, true, SCRIPT_BENCH_COMMANDS);
}
BENCHMARK(BM_OneOperandCommandWithHooks)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OneOperandCommandQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, SCRIPT_BENCH_QEMU_MIPSEL, SCRIPT_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * SCRIPT_BENCH_COMMANDS);
}
BENCHMARK(BM_OneOperandCommandQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
