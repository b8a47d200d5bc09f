// Two computer fighters' behaviour scripts a frame recompiled (game/script/tests/guest/
// battle_bench_program.cpp): each three weighted choices, two waits, four pad commands, two
// measures, a shot definition field, a shot fired (and ended by its task in the frame) and the
// aim at a shot, beside the same frames under qemu-mipsel (the figure includes starting
// qemu-mipsel). Items: frames; a game frame has
// 16.683 ms, the two scripts' share is meant to stay under 0.1 ms.
#include <benchmark/benchmark.h>

#include "battle_bench_modes.h"
#include "game_script_battlebench_guest_program.h"
#include "qemu_run.h"
#include "recompiled_run.h"
#include "support/clock_at_zero.h"

namespace {

namespace symbols = recompiled_game_script_battlebench_guest::symbols;

// Arg: the frames stepped; 0 times the program's set-up (heap, maths tables, the fighters and
// their host models), which the frames' figure includes.
void BM_BattleScriptsRecompiled(benchmark::State& state) {
  const auto frames = static_cast<kelprun::u32>(state.range(0));
  bench_support::run_recompiled_entry(state, game_script_battlebench_guest_program(), 4000000000u,
                                      [frames](kelprun::Runtime& runtime) {
                                        // The maths tables' seed: a clock at 0, as in the Linux build.
                                        test_support::register_clock_at_zero(runtime);
                                        runtime.memory.store32(symbols::sym_battle_bench_frames, frames);
                                      });
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_BattleScriptsRecompiled)->Arg(0)->Arg(BATTLE_BENCH_FRAMES)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BattleScriptsQemu(benchmark::State& state) {
  bench_support::run_under_qemu(state, BATTLE_BENCH_QEMU_MIPSEL, BATTLE_BENCH_LINUX_ELF);
  state.SetItemsProcessed(state.iterations() * BATTLE_BENCH_FRAMES);
}
BENCHMARK(BM_BattleScriptsQemu)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
