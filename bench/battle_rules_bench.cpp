// The round rules' frame, recompiled and beside it under qemu-mipsel
// (game/battle/tests/guest/battle_rules_bench_program.cpp): the round's tick, the goal
// evaluation over twenty conditions, the side timers and four face animation steps, with its
// share of a 16.683 ms frame; and the start of a mode-3 knockout of 32 drawn from a class row.
// A figure is a run of 20,000 frames less a run of none, divided by the frames, in CPU time
// (qemu-mipsel's as a child process).
#include <benchmark/benchmark.h>

#include "frames_run.h"
#include "game_battle_rules_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

constexpr u32 kFrames = 20000;
constexpr double kFrameBudget = 16.683e-3;

void BM_BattleRulesFrame(benchmark::State& state) {
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish", [&](u32 frames) {
    return bench_support::recompiled_frames_seconds(game_battle_rules_bench_program_program(), frames, 0);
  });
}
BENCHMARK(BM_BattleRulesFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

constexpr u32 kStarts = 2000, kRuleStarts = 1;

void BM_RuleStartOf32(benchmark::State& state) {
  bench_support::time_frames(state, kStarts, kFrameBudget, "the recompiled program did not finish", [&](u32 frames) {
    return bench_support::recompiled_frames_seconds(game_battle_rules_bench_program_program(), frames, kRuleStarts);
  });
}
BENCHMARK(BM_RuleStartOf32)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef BATTLE_RULES_LINUX_ELF
void BM_RuleStartOf32Qemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, BATTLE_QEMU_MIPSEL, BATTLE_RULES_LINUX_ELF, bench_support::frames_input(0, kRuleStarts),
                                  bench_support::frames_input(kStarts, kRuleStarts), kStarts,
                                  "qemu-mipsel did not start every rule");
}
BENCHMARK(BM_RuleStartOf32Qemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

void BM_BattleRulesFrameQemu(benchmark::State& state) {
  bench_support::time_qemu_rounds(state, BATTLE_QEMU_MIPSEL, BATTLE_RULES_LINUX_ELF, bench_support::frames_input(0, 0),
                                  bench_support::frames_input(kFrames, 0), kFrames, "qemu-mipsel did not run every frame");
}
BENCHMARK(BM_BattleRulesFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
