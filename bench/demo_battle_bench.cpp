// A battle frame of the built-in disc's demo: the game booted in-process and played by an
// input script into a free battle (START, the first mode, character and stage, READY), then
// the host time of 120 headless frames (no picture) from the round's tenth tick: both
// fighters' scripts, the computer walking up and punching, hits with their tone, flash and
// slide, the body push, the HUD's commands, the camera and the stage. The target is 2 ms of
// host time a frame (the frame stands for 33.4 ms of game time).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>

#include "booted_game_frames.h"
#include "shared/battle_state.h"

namespace {

constexpr const char* kFreeBattle =
    "3000-3200:START,4000-4200:CROSS,5000-5200:CROSS,6000-6200:CROSS,7000-7200:CROSS,8000-9000:LEFT";
constexpr int32_t kBattleMode = 10;
constexpr int32_t kRoundUnderWay = 10;  // ticks
constexpr kelprun::u32 kTimedFrames = 120;  // the round's first K.O. comes later

bool round_under_way(const kelprun::GuestMemory& memory) {
  constexpr kelprun::u32 battle = TALVOK_GUEST_BATTLE_STATE;
  return static_cast<int32_t>(memory.load32(battle + offsetof(BattleState, game_mode))) == kBattleMode &&
         static_cast<int32_t>(memory.load32(battle + offsetof(BattleState, round_ticks))) >= kRoundUnderWay;
}

void BM_DemoBattleFrame(benchmark::State& state) {
  setenv("TALVOK_INPUT_SCRIPT", kFreeBattle, 1);
  bench_support::time_booted_game_frames(state, kTimedFrames, round_under_way);
  unsetenv("TALVOK_INPUT_SCRIPT");
  state.counters["target_ms"] = 2.0;
}
BENCHMARK(BM_DemoBattleFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
