// The built EBOOT.BIN booted in-process on the synthetic disc, host time of its main-loop
// frames: from the first paced frame at which `ready` holds, the frames until `frames` later;
// each iteration is a fresh boot.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "support/booted_test_disc.h"
#include "talvok/display/frame_hooks.h"
#include "talvok_guest_addresses.h"

namespace bench_support {

inline constexpr double kGameSecondsPerFrame = 2.0 * 1001.0 / 60000.0;
// The stop reason of a boot whose timed frames have all run.
inline constexpr const char* kFramesTimed = "frames timed";

// The timed frames of one boot, open from the frame at which they start until the last.
struct TimedFrames {
  bool open = false;
  std::chrono::steady_clock::time_point start{};
  double seconds = 0;  // wall time from the opening frame to the last
};

// One fresh boot: `install_more()` runs after the guest services (to set further frame hooks),
// then `timed` opens at the first paced frame at which `ready(memory)` holds and closes
// `frames` frames later, which stops the run with kFramesTimed. The run's stop reason.
template <typename Ready, typename InstallMore>
std::string boot_timing_frames(kelprun::u32 frames, Ready ready, TimedFrames& timed, InstallMore install_more) {
  using Clock = std::chrono::steady_clock;
  constexpr kelprun::u32 kFrameCounter = TALVOK_GUEST_SYS_WORK + 0x44;
  constexpr kelprun::u32 kSysFlags = TALVOK_GUEST_SYS_WORK + 0xA40;
  constexpr kelprun::u32 kPacedFrames = 0x2000;
  kelprun::u32 first = 0;
  bool started = false;
  return test_support::boot_test_disc([&] {
    install_more();
    talvok::set_determinism_frame_hook([&](kelprun::Runtime& rt, kelprun::AllegrexContext&) {
      if ((rt.memory.load32(kSysFlags) & kPacedFrames) == 0) return;
      const kelprun::u32 frame = rt.memory.load32(kFrameCounter);
      if (!started) {
        if (!ready(rt.memory)) return;
        started = timed.open = true;
        first = frame;
        timed.start = Clock::now();
      } else if (timed.open && frame == first + frames) {
        timed.seconds = std::chrono::duration<double>(Clock::now() - timed.start).count();
        timed.open = false;
        rt.record_error(kFramesTimed);
      }
    });
  });
}

// The headless frames (no picture): an iteration's time is that of its `frames` frames;
// "game_ms_per_frame" is the game time one frame stands for.
template <typename Ready>
void time_booted_game_frames(benchmark::State& state, kelprun::u32 frames, Ready ready) {
  for (auto _ : state) {
    TimedFrames timed;
    const std::string stop = boot_timing_frames(frames, ready, timed, [] {});
    if (stop != kFramesTimed) {
      state.SkipWithError(stop.c_str());
      break;
    }
    state.SetIterationTime(timed.seconds);
  }
  state.SetItemsProcessed(state.iterations() * frames);
  state.counters["game_ms_per_frame"] = kGameSecondsPerFrame * 1000.0;
}

}  // namespace bench_support
