// The built EBOOT.BIN booted in-process with its pictures shown in the host's window at a given
// render scale: the host's frame end (the frame's draw lists flushed through the render threads,
// the surfaces, the picture's steps, the filters and the present) timed alone over the same
// frames as the headless figure. The render threads are those TALVOK_RENDER_THREADS names at
// the boot; the pacing base is cleared before each frame end, so the host shows the picture at
// once instead of waiting for the game's clock.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "booted_game_frames.h"
#include "cpu_seconds.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/host/host_state.h"
#include "unrecorded_window.h"

namespace bench_support {

// An iteration's time is that of the frame ends of its `frames` frames. Counters: a frame end
// ("frame_end_ms", and as a share of the game's frame, "load"), of which the host's own count of
// its picture filters ("filters_ms"), the CPU time of all the process's threads during it
// ("cpu_ms", which over "frame_end_ms" is the cores kept busy), the whole frame with its
// picture ("frame_ms"), and the frame ends timed a run.
template <typename Ready>
void time_booted_frame_ends(benchmark::State& state, kelprun::u32 frames, int render_scale, Ready ready) {
  using Clock = std::chrono::steady_clock;
  double end_seconds = 0, frame_seconds = 0, filter_ms = 0, cpu_seconds = 0;
  kelprun::u64 ends = 0, presents = 0;
  for (auto _ : state) {
    TimedFrames timed;
    double run_end_seconds = 0;
    const std::string stop = boot_timing_frames(frames, ready, timed, [&] {
      kelprun::Runtime& runtime = *talvok::gpu_state().raster.runtime;
      talvok::change_render_scale(runtime, render_scale);
      open_unrecorded_window(runtime);
      talvok::set_frame_end([&](kelprun::Runtime& rt, kelprun::u32 address, kelprun::u32 stride, kelprun::u32 format) {
        talvok::restart_pacing();
        const talvok::HostState& host = talvok::host_state();
        const kelprun::u64 presented = host.frames_presented;
        const double filtered_ms = host.filter_ms_total;
        const double cpu_start = process_cpu_seconds();
        const auto start = Clock::now();
        talvok::frame_end(rt, address, stride, format);
        if (!timed.open) return;
        run_end_seconds += std::chrono::duration<double>(Clock::now() - start).count();
        cpu_seconds += process_cpu_seconds() - cpu_start;
        ++ends;
        if (host.frames_presented != presented) ++presents;
        filter_ms += host.filter_ms_total - filtered_ms;
      });
    });
    talvok::reset_window_calls();
    talvok::reset_host();
    if (stop != kFramesTimed) {
      state.SkipWithError(stop.c_str());
      break;
    }
    state.SetIterationTime(run_end_seconds);
    end_seconds += run_end_seconds;
    frame_seconds += timed.seconds;
  }
  if (state.error_occurred()) return;
  if (ends == 0 || presents != ends || talvok::render_scale() != render_scale) {
    state.SkipWithError("a timed frame end presented no picture at the render scale");
    return;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["frame_end_ms"] = end_seconds * 1000.0 / static_cast<double>(ends);
  state.counters["cpu_ms"] = cpu_seconds * 1000.0 / static_cast<double>(ends);
  state.counters["filters_ms"] = filter_ms / static_cast<double>(ends);
  state.counters["load"] = end_seconds / static_cast<double>(ends) / kGameSecondsPerFrame;
  state.counters["frame_ms"] = frame_seconds * 1000.0 / (runs * frames);
  state.counters["frame_ends_a_run"] = static_cast<double>(ends) / runs;
  state.counters["game_ms_per_frame"] = kGameSecondsPerFrame * 1000.0;
}

}  // namespace bench_support
