// The 2D exact path: building the spans and weights of 1,000 smooth triangles beside the software rasterizer drawing the same list on 1 and 8 threads; and scene A as a
// plain 2D frame at render scale 1 through the exact path (spans, upload, draw, download on
// the machine's Vulkan device) beside software.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "native_scene_a.h"
#include "talvok/gpu/batch_2d.h"
#include "talvok/gpu/exact_2d_path.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/soft_render.h"

namespace {

using native_bench::aim;
using native_bench::Target;

// Scene A with what the exact path refuses taken out: its screen positions kept.
Target plain_2d_scene() {
  Target t = aim(1);
  for (talvok::DrawState& s : t.aimed.states) {
    s.flags.perspective = 0;
    s.flags.depth_test = 0;
    s.texture.bilinear = 0;
  }
  return t;
}

// 1,000 smooth triangles with shared edges over a 480 x 272 target: a grid of 25 x 20 cells
// of two triangles each, corners off the pixel grid.
Target thousand_triangles() {
  Target t = plain_2d_scene();
  talvok::DrawState s = t.aimed.states.front();
  s.flags = {};
  s.texture = {};
  s.scissor = {0, 0, 479, 271};
  t.aimed.states = {s};
  talvok::DrawList triangles;
  const auto corner = [](int i, int j) {
    talvok::DrawVertex v;
    v.x = static_cast<float>(i) * 19.2f + 0.3f;
    v.y = static_cast<float>(j) * 13.6f + 0.15f;
    v.r = static_cast<float>((i * 37) % 256), v.g = static_cast<float>((j * 53) % 256), v.b = 128, v.a = 255;
    return v;
  };
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < 25; ++i) {
      talvok::DrawRecord upper, lower;
      upper.vertices = {corner(i, j), corner(i + 1, j), corner(i, j + 1)};
      lower.vertices = {corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)};
      triangles.append(upper);
      triangles.append(lower);
    }
  }
  t.aimed.draws = triangles;
  return t;
}

void BM_SpansAndWeights(benchmark::State& state) {
  const Target t = thousand_triangles();
  talvok::Batch2DLists lists;
  for (auto _ : state) {
    lists.clear();
    for (const talvok::DrawRecord& r : t.aimed.draws) {
      const auto& v = r.vertices;
      talvok::batch_2d_triangle(lists, t.aimed.states[r.state_index], v[0], v[1], v[2]);
    }
    benchmark::DoNotOptimize(lists.weights.data());
  }
  state.counters["triangles"] = static_cast<double>(t.aimed.draws.size());
}
BENCHMARK(BM_SpansAndWeights)->Unit(benchmark::kMicrosecond);

// The same triangles drawn by the software rasterizer; argument: threads.
void BM_TrianglesSoftware(benchmark::State& state) {
  Target t = thousand_triangles();
  talvok::render_pool().start(static_cast<int>(state.range(0)));
  talvok::RasterStatistics statistics;
  for (auto _ : state) talvok::soft_render_draws(t.aimed.draws, t.aimed.states, statistics);
  talvok::stop_render_threads();
}
BENCHMARK(BM_TrianglesSoftware)->Arg(1)->Arg(8)->ArgName("threads")->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole plain 2D frame through the exact path at render scale 1.
void BM_FrameExact(benchmark::State& state) {
  if (!native_bench::vulkan_ready()) {
    state.SkipWithError("the Vulkan renderer did not start");
    return;
  }
  native_bench::settings().live.render_scale = 1;
  talvok::gpu_state().vulkan.exact_scale = 1;
  Target t = plain_2d_scene();
  talvok::FrameDrawLists& lists = talvok::gpu_state().draw.lists;
  for (auto _ : state) {
    lists.states = t.aimed.states;
    lists.draws = t.aimed.draws;
    if (!talvok::vulkan_2d_frame()) state.SkipWithError("a 2D batch failed");
  }
  lists.draws.clear();
  lists.states.clear();
}
BENCHMARK(BM_FrameExact)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame by the software rasterizer; argument: threads.
void BM_FrameSoftware(benchmark::State& state) {
  Target t = plain_2d_scene();
  talvok::render_pool().start(static_cast<int>(state.range(0)));
  talvok::RasterStatistics statistics;
  for (auto _ : state) talvok::soft_render_draws(t.aimed.draws, t.aimed.states, statistics);
  talvok::stop_render_threads();
}
BENCHMARK(BM_FrameSoftware)->Arg(1)->Arg(8)->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
