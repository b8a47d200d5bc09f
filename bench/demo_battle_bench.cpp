// A battle frame of the built-in disc's demo: the game booted in-process and played by an
// input script into a free battle (START, the first mode, character and stage, READY), then
// the host time of 120 headless frames (no picture) from the round's tenth tick: both
// fighters' scripts, the computer walking up and punching, hits with their tone, flash and
// slide, the body push, the HUD's commands, the camera and the stage. The target is 2 ms of
// host time a frame (the frame stands for 33.4 ms of game time).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "booted_game_frames.h"
#include "support/demo_free_battle.h"

namespace {

constexpr int32_t kRoundUnderWay = 10;  // ticks
constexpr kelprun::u32 kTimedFrames = 120;  // the round's first K.O. comes later

void BM_DemoBattleFrame(benchmark::State& state) {
  setenv("TALVOK_INPUT_SCRIPT", test_support::kFreeBattleScript, 1);
  bench_support::time_booted_game_frames(
      state, kTimedFrames, [](const kelprun::GuestMemory& m) { return test_support::free_battle_under_way(m, kRoundUnderWay); });
  unsetenv("TALVOK_INPUT_SCRIPT");
  state.counters["target_ms"] = 2.0;
}
BENCHMARK(BM_DemoBattleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
