// The frame scene on the booted kernel, headless: its twelve frames with every picture made and
// with no picture needed (frames a second, and as a multiple of real time at 59.94 Hz), the GE
// census on against off (time per draw), a pass shot of its skinned quad at 1920 x 1080, and
// its frame ends at render scale 3 in the host's window with the picture filters on.
// A run boots the kernel too; rates are of wall time, since the render threads draw.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "frame_scene.h"
#include "frame_scene_run.h"
#include "talvok/display/frame_hooks.h"
#include "talvok/gpu/gpu_frame.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/gpu_times.h"
#include "talvok/gpu/pass_shot.h"
#include "talvok/gpu/surface.h"
#include "talvok/gpu/window_calls.h"
#include "talvok/host/host_state.h"
#include "talvok/settings/settings_state.h"
#include "unrecorded_window.h"

namespace {

constexpr double kRealFramesPerSecond = 59.94;
constexpr double kDrawsPerRun = FRAME_SCENE_FRAMES * FRAME_SCENE_DRAWS_PER_FRAME;

// The guest services' lines go to a null device while the scene runs.
class QuietOutput {
 public:
  QuietOutput() : out_(dup(1)), err_(dup(2)) {
    std::fflush(nullptr);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(null);
  }
  ~QuietOutput() {
    std::fflush(nullptr);
    dup2(out_, 1);
    dup2(err_, 2);
    close(out_);
    close(err_);
  }

 private:
  int out_, err_;
};

void set_env(const char* name, bool on, const char* value) {
  if (on) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

// One run of the scene; `inspect` sees the runtime after it.
void run_scene(bool pictures, bool census, const std::function<void(kelprun::Runtime&)>& inspect = {}) {
  set_env("TALVOK_RENDER_FRAMES", pictures, "0:1000000");
  set_env("TALVOK_GE_STATS", census, "1");
  const QuietOutput quiet;
  frame_scene::run_in_process({}, inspect);
}

// Arg: 1 every picture made, 0 none needed.
void BM_HeadlessScene(benchmark::State& state) {
  const bool pictures = state.range(0) != 0;
  for (auto _ : state) run_scene(pictures, false);
  const double frames = static_cast<double>(state.iterations()) * FRAME_SCENE_FRAMES;
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["times_real_time"] = benchmark::Counter(frames / kRealFramesPerSecond, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessScene)->ArgName("pictures")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: the census on (1) or off (0); every picture made. The counter is the time a draw.
void BM_SceneDrawsWithCensus(benchmark::State& state) {
  const bool census = state.range(0) != 0;
  for (auto _ : state) run_scene(true, census);
  state.counters["per_draw"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDrawsPerRun,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneDrawsWithCensus)->ArgName("census")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The three pass pictures of the last frame (its skinned quad gives the view), written to files.
void BM_PassShot1920x1080(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "frame_scene_bench";
  std::filesystem::create_directories(dir);
  std::string failure;
  run_scene(true, false, [&](kelprun::Runtime& runtime) {
    for (auto _ : state) {
      talvok::request_pass_shot(dir / "shot", 1920, 1080, false);
      failure = talvok::screenshot_passes(runtime, FRAME_SCENE_ADDRESS(FRAME_SCENE_FRAMES), FRAME_SCENE_STRIDE,
                                          FRAME_SCENE_FORMAT(FRAME_SCENE_FRAMES));
      if (!failure.empty()) break;
    }
  });
  std::filesystem::remove_all(dir);
  if (!failure.empty()) state.SkipWithError(failure.c_str());
}
BENCHMARK(BM_PassShot1920x1080)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the frame ends of a windowed run took.
struct FrameEnds {
  std::vector<double> presented_ms;  // each frame end that presented a picture, wall time
  double raster_ms = 0;              // of them all: the rasterizer's time
  double filter_ms = 0;              // the host's own count of its filter time
  kelprun::u64 filtered = 0;
};

// The scene at render scale 3 in the host's window (opened on the GPU layer's settings record,
// as the program does), with the graphics chain's filters, or the alternate art's film look
// when `film`. Each frame end is the GPU layer's own, timed around; the pacing base is cleared
// before it, so the host shows the picture at once instead of waiting for the game's clock.
FrameEnds windowed_frame_ends(bool film) {
  FrameEnds ends;
  const QuietOutput quiet;
  frame_scene::run_in_process(
      [&ends, film](kelprun::Runtime& runtime) {
        talvok::change_render_scale(runtime, 3);
        talvok::SettingsState& settings = *talvok::gpu_state().captures.settings;
        settings.live.graphics = true;
        settings.live.alt_art = film;
        bench_support::open_unrecorded_window(runtime);
        talvok::set_frame_end([&ends](kelprun::Runtime& run, kelprun::u32 address, kelprun::u32 stride,
                                      kelprun::u32 format) {
          talvok::restart_pacing();
          const kelprun::u64 presented = talvok::host_state().frames_presented;
          const auto start = std::chrono::steady_clock::now();
          talvok::frame_end(run, address, stride, format);
          const double ms = static_cast<double>(talvok::nanoseconds_since(start)) / 1e6;
          if (talvok::host_state().frames_presented != presented) ends.presented_ms.push_back(ms);
        });
      },
      [&ends](kelprun::Runtime&) {
        talvok::GpuTimings timings;
        talvok::gpu_timings(timings);
        ends.raster_ms = timings.raster_ms;
        ends.filter_ms = talvok::host_state().filter_ms_total;
        ends.filtered = talvok::host_state().filter_count;
      });
  talvok::reset_window_calls();
  talvok::reset_host();
  return ends;
}

// Args: the film look (1) or the graphics chain (0), render threads. Counters: a presented
// frame's frame end (mean and median), of which the filters and the rasterizer.
void BM_WindowFrameEndAtScale3(benchmark::State& state) {
  setenv("TALVOK_RENDER_THREADS", std::to_string(state.range(1)).c_str(), 1);
  std::vector<double> frame_ms;
  double raster_ms = 0, filter_ms = 0, filtered = 0;
  for (auto _ : state) {
    const FrameEnds ends = windowed_frame_ends(state.range(0) != 0);
    frame_ms.insert(frame_ms.end(), ends.presented_ms.begin(), ends.presented_ms.end());
    raster_ms += ends.raster_ms;
    filter_ms += ends.filter_ms;
    filtered += static_cast<double>(ends.filtered);
  }
  unsetenv("TALVOK_RENDER_THREADS");
  if (frame_ms.empty() || filtered == 0) {
    state.SkipWithError("no frame was presented through the filters");
    return;
  }
  double total = 0;
  for (const double ms : frame_ms) total += ms;
  std::sort(frame_ms.begin(), frame_ms.end());
  const double frames = static_cast<double>(state.iterations()) * FRAME_SCENE_FRAMES;
  state.counters["frame_end_ms"] = total / static_cast<double>(frame_ms.size());
  state.counters["median_ms"] = frame_ms[frame_ms.size() / 2];
  state.counters["filters_ms"] = filter_ms / filtered;
  state.counters["raster_ms"] = raster_ms / frames;
  state.counters["presented_a_run"] = static_cast<double>(frame_ms.size()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WindowFrameEndAtScale3)
    ->ArgNames({"film", "threads"})
    ->Args({0, 1})->Args({0, 8})->Args({1, 1})->Args({1, 8})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
