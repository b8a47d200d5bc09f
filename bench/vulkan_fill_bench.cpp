// Scene B (bench/scenes/scene_b.txt: R8G8B8A8 target, D16 depth, bilinear 256 x 256 texture,
// source-alpha blend, GEQUAL depth) drawn by the software rasterizer and by the system's Vulkan
// device (mesa's software device where that is what the loader finds) in the same run, at
// render scales 1 and 3 on 1 and 8 threads; the Vulkan device gets LP_NUM_THREADS of the
// pool's count, and its frames are timed with submit and wait. Beside each Vulkan run:
// "software speed" (Vulkan's time a frame over the software renderer's, above 1 when the
// software renderer is faster), the same for CPU time of the whole process, and the two
// pictures' mean and largest channel difference (rounding differs, so they are not equal).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <utility>

#include "flush_clock.h"
#include "raster_scene.h"
#include "vulkan_scene_fill.h"

namespace {

using raster_bench::FlushTimes;

// The software renderer's times by render scale and threads, for the Vulkan runs after them.
std::map<std::pair<int, int>, FlushTimes>& software_times() {
  static std::map<std::pair<int, int>, FlushTimes> times;
  return times;
}

raster_bench::Target aim_scene_b(int scale) {
  return raster_bench::aim(raster_bench::scene_b(), scale, talvok::span_paths_from_environment());
}

// Scene B by the software rasterizer; arguments: render scale, threads.
void BM_SceneBSoftware(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  raster_bench::Target t = aim_scene_b(scale);
  talvok::render_pool().start(threads);
  software_times()[{scale, threads}] = raster_bench::run_flushes(state, t);
}

struct PictureDifference {
  double mean = 0;
  int largest = 0;
  kelprun::u64 pixels_a_flush = 0;  // tested plus written, as the software renderer counts
};

// One frame of each renderer from a colour target of zeros.
PictureDifference compare_first_frames(vulkan_bench::VulkanSceneFill& fill, int scale, int threads) {
  PictureDifference d;
  raster_bench::Target t = aim_scene_b(scale);
  talvok::render_pool().start(threads);
  talvok::raster_totals().reset();
  talvok::RasterStatistics statistics;
  talvok::soft_render_draws(t.aimed.draws, t.aimed.states, statistics);
  talvok::stop_render_threads();
  const talvok::RasterCounters c = talvok::raster_totals().counters();
  d.pixels_a_flush = c.pixels_tested + c.pixels_written;
  if (!fill.draw_frame()) return d;
  const std::vector<kelprun::u8> picture = fill.read_target();
  if (picture.size() != t.colour.size()) return d;
  double sum = 0;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const int difference = std::abs(static_cast<int>(picture[i]) - static_cast<int>(t.colour[i]));
    sum += difference;
    d.largest = std::max(d.largest, difference);
  }
  d.mean = sum / static_cast<double>(picture.size());
  return d;
}

// Scene B by the Vulkan device; arguments: render scale, threads (LP_NUM_THREADS).
void BM_SceneBVulkan(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0)), threads = static_cast<int>(state.range(1));
  vulkan_bench::VulkanSceneFill fill(raster_bench::scene_b(), scale, threads);
  if (!fill.ok()) {
    state.SkipWithError(("no Vulkan fill: " + fill.error()).c_str());
    return;
  }
  state.SetLabel(fill.device_name());
  const PictureDifference difference = compare_first_frames(fill, scale, threads);
  const raster_bench::FlushClock clock;
  for (auto _ : state) {
    if (!fill.draw_frame()) state.SkipWithError(fill.error().c_str());
  }
  const FlushTimes times = clock.stop(state);
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(difference.pixels_a_flush * state.iterations()), benchmark::Counter::kIsRate);
  state.counters["mean difference"] = difference.mean;
  state.counters["largest difference"] = difference.largest;
  const auto software = software_times().find({scale, threads});
  if (software != software_times().end()) {
    state.counters["software speed"] = times.wall_seconds / software->second.wall_seconds;
    state.counters["software CPU speed"] = times.cpu_seconds / software->second.cpu_seconds;
  }
}

BENCHMARK(BM_SceneBSoftware)
    ->ArgsProduct({{1, 3}, {1, 8}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SceneBVulkan)
    ->ArgsProduct({{1, 3}, {1, 8}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
