// Fighters' set-ups and extra joints through ChainUpdateAll, recompiled and beside it under
// qemu-mipsel (game/secondary_motion/tests/guest/chain_setup_program.cpp): characters 12
// (costume 0, 13 parts) and 62 (costume 2, 9 parts with collisions and side lines) with the
// extra-joint driver in a two-fighter battle, and the four-player cast 12.0, 22.2, 62.2 and
// 67.1 in its 11 settling frames and after them. A figure is the time of a span of frames
// (a run of the span's last frame less a run of its first) less the same span with the
// bodies moving but no ChainUpdateAll, divided by the frames; `share` is its part of a
// 16.683 ms frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "frames_run.h"
#include "game_chain_setup_program_program.h"
#include "qemu_rounds.h"
#include "support/guest_program_run.h"

namespace {

using kelprun::u32;
using kelprun::u8;

constexpr double kFrameBudget = 16.683e-3;
enum Mode : u32 { kTwoFighters = 0, kFourPlayers = 1, kBodiesOnly = 2 };
struct Span {
  u32 from, to;  // frames run in the base run and the full run
};
constexpr Span kTwoSpan = {0, 600}, kSettling = {0, 11}, kAfter = {11, 611};

std::vector<u8> input(u32 frames, u32 mode) { return bench_support::frames_input(frames, mode); }

double recompiled_seconds(u32 frames, u32 mode) {
  const auto start = std::chrono::steady_clock::now();
  const test_support::RecompiledRun run =
      test_support::run_recompiled(game_chain_setup_program_program(), test_support::install_game_program_services,
                                   4000000000, input(frames, mode));
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return run.stop_reason == test_support::kThreadReturned ? took.count() : -1.0;
}

void time_recompiled(benchmark::State& state, u32 mode, Span span) {
  double total = 0;
  for (auto _ : state) {
    const double base = recompiled_seconds(span.from, mode), full = recompiled_seconds(span.to, mode);
    const double bodies_base = recompiled_seconds(span.from, mode | kBodiesOnly);
    const double bodies_full = recompiled_seconds(span.to, mode | kBodiesOnly);
    if (base < 0 || full < 0 || bodies_base < 0 || bodies_full < 0) {
      state.SkipWithError("the recompiled program did not finish");
      break;
    }
    const double seconds = std::max((full - base) - (bodies_full - bodies_base), 1e-9) / (span.to - span.from);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  state.counters["share"] = total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)) / kFrameBudget;
}

void BM_TwoFighterChainFrame(benchmark::State& state) { time_recompiled(state, kTwoFighters, kTwoSpan); }
BENCHMARK(BM_TwoFighterChainFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_FourPlayerSettlingFrame(benchmark::State& state) { time_recompiled(state, kFourPlayers, kSettling); }
BENCHMARK(BM_FourPlayerSettlingFrame)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
void BM_FourPlayerFrameAfterSettling(benchmark::State& state) { time_recompiled(state, kFourPlayers, kAfter); }
BENCHMARK(BM_FourPlayerFrameAfterSettling)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

#ifdef CHAIN_SETUP_LINUX_ELF
void time_qemu(benchmark::State& state, u32 mode, Span span) {
  for (auto _ : state) {
    const auto seconds = [&](u32 frames, u32 m) {
      return bench_support::qemu_rounds_seconds(CHAIN_QEMU_MIPSEL, CHAIN_SETUP_LINUX_ELF, input(frames, m), frames);
    };
    const double base = seconds(span.from, mode), full = seconds(span.to, mode);
    const double bodies_base = seconds(span.from, mode | kBodiesOnly), bodies_full = seconds(span.to, mode | kBodiesOnly);
    if (base < 0 || full < 0 || bodies_base < 0 || bodies_full < 0) {
      state.SkipWithError("qemu-mipsel did not run every frame");
      break;
    }
    state.SetIterationTime(std::max((full - base) - (bodies_full - bodies_base), 1e-9) / (span.to - span.from));
  }
}
void BM_TwoFighterChainFrameQemu(benchmark::State& state) { time_qemu(state, kTwoFighters, kTwoSpan); }
BENCHMARK(BM_TwoFighterChainFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
void BM_FourPlayerSettlingFrameQemu(benchmark::State& state) { time_qemu(state, kFourPlayers, kSettling); }
BENCHMARK(BM_FourPlayerSettlingFrameQemu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);
void BM_FourPlayerFrameAfterSettlingQemu(benchmark::State& state) { time_qemu(state, kFourPlayers, kAfter); }
BENCHMARK(BM_FourPlayerFrameAfterSettlingQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
