// The host window's per-frame work: the picture filters of the window (the graphics chain and
// the alternate art's film look) with one worker and all, and frame pacing on the real clock
// against a plain sleep_until. (The 16-bit conversion table is measured by frame_picture_bench.)
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "talvok/gpu/render_pool.h"
#include "talvok/host/frame_pacer.h"
#include "talvok/host/picture_filters.h"

namespace {

using kelprun::i64;
using kelprun::u32;

std::vector<u32> random_picture(int w, int h) {
  std::mt19937 rng(5);
  std::vector<u32> p(static_cast<std::size_t>(w) * h);
  for (auto& x : p) x = rng() & 0xFFFFFF;
  return p;
}

int workers(const benchmark::State& state) {
  return state.range(1) == 0 ? static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))
                             : static_cast<int>(state.range(1));
}

// args: window scale (1: 480x272, 3: 1440x816), workers (0: all), alternate art. The process's
// processor time beside the wall time shows how much of a frame waited for a busy machine.
void BM_WindowFilters(benchmark::State& state) {
  const int w = 480 * static_cast<int>(state.range(0));
  const int h = 272 * static_cast<int>(state.range(0));
  talvok::render_pool().start(workers(state));
  const std::vector<u32> src = random_picture(w, h);
  std::vector<u32> out(src.size());
  talvok::Settings settings;  // graphics on with the default values
  const bool alt_art = state.range(2) != 0;
  u32 frame = 0;
  for (auto _ : state) {
    talvok::picture_filters(src.data(), out.data(), w, h, settings, alt_art, ++frame);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["workers"] = workers(state);
  talvok::stop_render_threads();
}
BENCHMARK(BM_WindowFilters)
    ->ArgNames({"scale", "workers", "film"})
    ->Args({1, 1, 0})->Args({1, 8, 0})->Args({1, 0, 0})->Args({3, 1, 0})->Args({3, 8, 0})->Args({3, 0, 0})
    ->Args({1, 1, 1})->Args({1, 8, 1})->Args({1, 0, 1})->Args({3, 1, 1})->Args({3, 8, 1})->Args({3, 0, 1})
    ->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

i64 thread_cpu_ns() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<i64>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// 600 frames at speed 10 (ten seconds), each waited for and its lateness taken; arg 0: the
// host's pacer (sleep to 2 ms before, then yield), 1: a plain sleep_until to the frame's time.
void BM_PaceSixHundredFrames(benchmark::State& state) {
  constexpr int kFrames = 600;
  constexpr kelprun::u64 kFrameUs = 16'683;
  talvok::PaceClock& clock = talvok::system_pace_clock();
  std::ostringstream log;
  std::vector<double> late_us;
  i64 cpu_ns = 0;
  for (auto _ : state) {
    late_us.clear();
    talvok::PacingBase base;
    base.valid = true;
    base.base_ns = clock.now_ns() + 1'000'000;
    const i64 cpu_start = thread_cpu_ns();
    for (int i = 1; i <= kFrames; ++i) {
      talvok::PaceContext frame{0, static_cast<kelprun::u64>(i) * kFrameUs, false};
      const i64 target = base.base_ns + static_cast<i64>(frame.virtual_us) * 1000;
      if (state.range(0) == 0) {
        talvok::pace_frame(base, frame, talvok::kNormalSpeed, true, clock, log);
      } else {
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::nanoseconds(target)));
      }
      late_us.push_back(static_cast<double>(clock.now_ns() - target) / 1e3);
    }
    cpu_ns = thread_cpu_ns() - cpu_start;
  }
  std::sort(late_us.begin(), late_us.end());
  state.counters["median_late_us"] = late_us[late_us.size() / 2];
  state.counters["worst_late_us"] = late_us.back();
  state.counters["cpu_us_a_frame"] = static_cast<double>(cpu_ns) / 1e3 / kFrames;
}
BENCHMARK(BM_PaceSixHundredFrames)->ArgName("plain")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
