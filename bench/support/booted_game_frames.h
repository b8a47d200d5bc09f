// The built EBOOT.BIN booted in-process on the synthetic disc, host time of its headless
// main-loop frames (no picture): from the first paced frame at which `ready` holds, the
// frames until `frames` later; each iteration is a fresh boot.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "support/booted_test_disc.h"
#include "talvok/display/frame_hooks.h"
#include "talvok_guest_addresses.h"

namespace bench_support {

inline constexpr double kGameSecondsPerFrame = 2.0 * 1001.0 / 60000.0;

// `ready(memory)` is asked at every paced frame until it holds; the iteration's time is that
// of the `frames` frames after it; "game_ms_per_frame" is the game time one frame stands for.
template <typename Ready>
void time_booted_game_frames(benchmark::State& state, kelprun::u32 frames, Ready ready) {
  using Clock = std::chrono::steady_clock;
  constexpr kelprun::u32 kFrameCounter = TALVOK_GUEST_SYS_WORK + 0x44;
  constexpr kelprun::u32 kSysFlags = TALVOK_GUEST_SYS_WORK + 0xA40;
  constexpr kelprun::u32 kPacedFrames = 0x2000;
  for (auto _ : state) {
    Clock::time_point start{};
    double seconds = 0;
    bool started = false;
    kelprun::u32 first = 0;
    const std::string stop = test_support::boot_test_disc([&] {
      talvok::set_determinism_frame_hook([&](kelprun::Runtime& rt, kelprun::AllegrexContext&) {
        if ((rt.memory.load32(kSysFlags) & kPacedFrames) == 0) return;
        const kelprun::u32 frame = rt.memory.load32(kFrameCounter);
        if (!started) {
          if (!ready(rt.memory)) return;
          started = true;
          first = frame;
          start = Clock::now();
        } else if (frame == first + frames) {
          seconds = std::chrono::duration<double>(Clock::now() - start).count();
          rt.record_error("frames timed");
        }
      });
    });
    if (stop != "frames timed") {
      state.SkipWithError(stop.c_str());
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.SetItemsProcessed(state.iterations() * frames);
  state.counters["game_ms_per_frame"] = kGameSecondsPerFrame * 1000.0;
}

}  // namespace bench_support
