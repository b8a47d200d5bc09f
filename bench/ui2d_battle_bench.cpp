// A battle's 2D frame recompiled: the four-player HUD, 8 instances of a menu item program
// driving 16 sprites each, and the shooting scene's 32 actors and 80 items stepped and drawn,
// with the three passes into a display list and the reset (one guest call a frame); beside
// it, when the build found qemu-mipsel, the same frame under qemu
// (game/ui2d/tests/guest/ui2d_battle_scene.cpp). `frame_share` is the frame's CPU time as a
// share of a frame's budget at 30 frames a second, 33.367 ms.
#include <benchmark/benchmark.h>

#include "ui2d_guest.h"
#include "ui2d_qemu_frames.h"

namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

constexpr double kFrameBudget = 33.367e-3;

// The frame's time over the budget: the time divided by (iterations x budget).
void frame_share(benchmark::State& state) {
  state.counters["frame_share"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudget,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BattleFrameRecompiled(benchmark::State& state) {
  ui2d_test::Ui2dGuest guest;
  if (static_cast<int32_t>(guest.call(symbols::sym_ui2d_battle_setup, {})) != 0) state.SkipWithError("no battle");
  // A frame that drew nothing would time an empty pass.
  if (guest.call(symbols::sym_ui2d_battle_frame, {}) < 1000) state.SkipWithError("the frame drew too little");
  if (guest.call(symbols::sym_ui2d_battle_in_use, {}) != (8u << 16 | 32u << 8 | 80u)) {
    state.SkipWithError("not every instance, actor and item in use");
  }
  for (auto _ : state) benchmark::DoNotOptimize(guest.call(symbols::sym_ui2d_battle_frame, {}));
  state.SetItemsProcessed(state.iterations());
  frame_share(state);
}
BENCHMARK(BM_BattleFrameRecompiled)->Unit(benchmark::kMicrosecond);

#ifdef UI2D_LINUX_ELF
void BM_BattleFrameQemu(benchmark::State& state) {
  ui2d_bench::time_qemu_frames(state, ui2d_test::kBattleScene);
  frame_share(state);
}
BENCHMARK(BM_BattleFrameQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK_MAIN();
