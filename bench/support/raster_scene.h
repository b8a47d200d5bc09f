#pragma once
// A scene of bench/scenes loaded once and aimed at host buffers of its size times the render
// scale, its states on the given span paths, and flushed by the software rasterizer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "flush_clock.h"
#include "support/draw_scene_file.h"
#include "talvok/gpu/raster_counters.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/gpu/span_paths.h"

namespace raster_bench {

inline test_support::DrawSceneFile load_scene(const char* path) {
  std::string error;
  auto loaded = test_support::load_draw_scene(path, &error);
  if (!loaded) throw std::runtime_error(error);
  return *loaded;
}

struct Target {
  std::vector<kelprun::u8> colour;
  std::vector<kelprun::u16> depth;
  test_support::AimedScene aimed;
};

inline Target aim(const test_support::DrawSceneFile& scene, int scale, const talvok::SpanPaths& paths) {
  Target t;
  const std::size_t pixels = static_cast<std::size_t>(scene.width) * scale * scene.height * scale;
  t.colour.resize(pixels * (scene.format == 3 ? 4 : 2));
  t.depth.resize(pixels);
  t.aimed = test_support::aim_draw_scene(scene, t.colour.data(), t.depth.data(), scale);
  for (auto& s : t.aimed.states) talvok::set_span_flags(s, paths);
  return t;
}

// Scene A's triangles on an 8888 target with 16-bit depth (bench/scenes/scene_b.txt).
inline const test_support::DrawSceneFile& scene_b() {
  static const test_support::DrawSceneFile scene = load_scene(TALVOK_BENCH_SCENES "/scene_b.txt");
  return scene;
}

// Flushes the target's draws on the render pool as started, depth cleared before each; sets the
// counters "pixels/s" (pixels tested plus pixels written), "wide share" and "CPU ms a flush".
inline FlushTimes run_flushes(benchmark::State& state, Target& t) {
  talvok::raster_totals().reset();
  talvok::RasterStatistics statistics;
  const FlushClock clock;
  for (auto _ : state) {
    std::fill(t.depth.begin(), t.depth.end(), 0);
    talvok::soft_render_draws(t.aimed.draws, t.aimed.states, statistics);
  }
  const FlushTimes times = clock.stop(state);
  talvok::stop_render_threads();
  const talvok::RasterCounters c = talvok::raster_totals().counters();
  state.counters["pixels/s"] =
      benchmark::Counter(static_cast<double>(c.pixels_tested + c.pixels_written), benchmark::Counter::kIsRate);
  state.counters["wide share"] = c.pixels_tested != 0 ? static_cast<double>(c.wide_pixels) / c.pixels_tested : 0;
  return times;
}

}  // namespace raster_bench
