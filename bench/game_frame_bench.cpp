// The game's frame: the built EBOOT.BIN booted in-process on the synthetic disc, host time
// per headless main-loop frame (no picture) against the 33.4 ms of game time it stands for;
// and the game's functions recompiled: MathAtan2Angle16 against the SDK's atan2f and the sine
// table against sinf, 2,000,000 calls each after the tables are built (items are calls; the
// tables alone are the baseline to take off), PadUpdate of four pads, DbgPuts per character.
#include <benchmark/benchmark.h>

#include <chrono>

#include "game_bench_run.h"
#include "support/booted_run.h"
#include "talvok/display/display_state.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/settings/settings_state.h"
#include "talvok/host/talvok_native.h"
#include "talvok/net/net_answers.h"
#include "talvok_generated.h"
#include "talvok_guest_addresses.h"

namespace {

using game_bench::Mode;
using game_bench::run_recompiled;

constexpr int64_t kCalls = 2000000;

void BM_Atan2Angle16Table(benchmark::State& state) {
  run_recompiled(state, Mode::kAtan2Table, kCalls);
}
BENCHMARK(BM_Atan2Angle16Table)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Atan2fSdk(benchmark::State& state) { run_recompiled(state, Mode::kAtan2Sdk, kCalls); }
BENCHMARK(BM_Atan2fSdk)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SineTable(benchmark::State& state) { run_recompiled(state, Mode::kSineTable, kCalls); }
BENCHMARK(BM_SineTable)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SinfSdk(benchmark::State& state) { run_recompiled(state, Mode::kSineSdk, kCalls); }
BENCHMARK(BM_SinfSdk)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TablesOnly(benchmark::State& state) { run_recompiled(state, Mode::kTablesOnly, 1); }
BENCHMARK(BM_TablesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

// 200,000 updates of four pads after the tables (take the tables-only baseline off).
void BM_PadUpdate(benchmark::State& state) { run_recompiled(state, Mode::kPadUpdate, 200000); }
BENCHMARK(BM_PadUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

// 20,000 lines of 64 characters; items are characters.
void BM_DbgPuts(benchmark::State& state) { run_recompiled(state, Mode::kDbgPuts, 20000 * 64); }
BENCHMARK(BM_DbgPuts)->Unit(benchmark::kMillisecond)->Iterations(5);

constexpr kelprun::u32 kFrameCounter = TALVOK_GUEST_SYS_WORK + 0x44;
constexpr kelprun::u32 kSysFlags = TALVOK_GUEST_SYS_WORK + 0xA40;
constexpr kelprun::u32 kPacedFrames = 0x2000;
constexpr kelprun::u32 kTimedFrames = 300;
constexpr double kGameSecondsPerFrame = 2.0 * 1001.0 / 60000.0;

// Boot to the main loop, then time 300 of its frames (from one buffer swap to the one 300
// frames later); each iteration is a fresh boot.
void BM_HeadlessGameFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    talvok::reset_display_state();
    talvok::reset_net_answers();
    Clock::time_point start{};
    double seconds = 0;
    kelprun::u32 first = 0;
    const auto install = [&](kelprun::Runtime& runtime) {
      runtime.set_disc_image_path(TALVOK_TEST_DISC_PATH);
      static talvok::SettingsState settings;
      settings.reset();
      talvok::install_guest_services(runtime, settings, {});
      talvok::set_determinism_frame_hook([&](kelprun::Runtime& rt, kelprun::AllegrexContext&) {
        if ((rt.memory.load32(kSysFlags) & kPacedFrames) == 0) return;
        const kelprun::u32 frame = rt.memory.load32(kFrameCounter);
        if (first == 0) {
          first = frame;
          start = Clock::now();
        } else if (frame == first + kTimedFrames) {
          seconds = std::chrono::duration<double>(Clock::now() - start).count();
          rt.record_error("frames timed");
        }
      });
    };
    const test_support::RecompiledProgram program{
        TALVOK_EBOOT_PATH, talvok_generated::register_generated_code, TALVOK_GUEST_SYS_WORK, 4};
    const std::string stop = test_support::run_booted(program, install, 100000000).stop_reason;
    talvok::reset_frame_hooks();
    if (stop != "frames timed") {
      state.SkipWithError(stop.c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetItemsProcessed(state.iterations() * kTimedFrames);
  state.counters["game_ms_per_frame"] = kGameSecondsPerFrame * 1000.0;
}
BENCHMARK(BM_HeadlessGameFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
