// Hit resolution: every fighter's set of 12 capsules against every other fighter's 16 hurt
// spheres through the melee contact and the full resolution, for two fighters (2 pairs a frame)
// and four (12 pairs), recompiled and beside it under qemu-mipsel
// (game/battle/tests/guest/hit_resolve_bench_program.cpp). A figure is a frame's time (a run of
// 20,000 frames less a run of none, divided by the frames, in CPU time); "per_pair" divides it
// by the pairs and "share" is the frame's part of 16.683 ms.
#include <benchmark/benchmark.h>

#include "frames_run.h"
#include "game_hit_resolve_bench_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;

constexpr u32 kFrames = 20000;
constexpr double kFrameBudget = 16.683e-3;

double pairs(u32 fighters) { return static_cast<double>(fighters * (fighters - 1)); }

void BM_HitResolve(benchmark::State& state) {
  const auto fighters = static_cast<u32>(state.range(0));
  bench_support::time_frames(state, kFrames, kFrameBudget, "the recompiled program did not finish", [&](u32 frames) {
    return bench_support::recompiled_frames_seconds(game_hit_resolve_bench_program_program(), frames, fighters);
  });
  state.counters["per_pair"] = benchmark::Counter(pairs(fighters), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_HitResolve)->Arg(2)->Arg(4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef HIT_BENCH_LINUX_ELF
void BM_HitResolveQemu(benchmark::State& state) {
  const auto fighters = static_cast<u32>(state.range(0));
  bench_support::time_qemu_rounds(state, BATTLE_QEMU_MIPSEL, HIT_BENCH_LINUX_ELF,
                                  bench_support::frames_input(0, fighters),
                                  bench_support::frames_input(kFrames, fighters), kFrames,
                                  "qemu-mipsel did not run every frame");
  state.counters["per_pair"] = benchmark::Counter(pairs(fighters), benchmark::Counter::kIsIterationInvariantRate |
                                                                        benchmark::Counter::kInvert);
}
BENCHMARK(BM_HitResolveQemu)->Arg(2)->Arg(4)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
