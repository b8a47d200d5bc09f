// The software rasterizer's fill rate on scene A (bench/scenes/scene_a.txt, 5551) and scene B
// (scene_b.txt, the same triangles on 8888) at render scales 1 and 3 on 1, 2, 4 and 8 threads,
// scene A on each span path, and the band scan's cost with 100,000
// tiny triangles. Rates count the pixels tested plus the pixels written.
#include <benchmark/benchmark.h>

#include <random>

#include "raster_scene.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/span_paths.h"

namespace {

using talvok::SpanPaths;

using raster_bench::aim;
using raster_bench::load_scene;
using raster_bench::run_flushes;
using raster_bench::scene_b;
using raster_bench::Target;

const test_support::DrawSceneFile& scene_a() {
  static const test_support::DrawSceneFile scene = load_scene(TALVOK_BENCH_SCENES "/scene_a.txt");
  return scene;
}

// Scene A with the processor's best span path; arguments: render scale, threads.
void BM_SceneA(benchmark::State& state) {
  Target t = aim(scene_a(), static_cast<int>(state.range(0)), talvok::span_paths_from_environment());
  talvok::render_pool().start(static_cast<int>(state.range(1)));
  run_flushes(state, t);
}
BENCHMARK(BM_SceneA)
    ->ArgsProduct({{1, 3}, {1, 2, 4, 8}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Scene B the same way.
void BM_SceneB(benchmark::State& state) {
  Target t = aim(scene_b(), static_cast<int>(state.range(0)), talvok::span_paths_from_environment());
  talvok::render_pool().start(static_cast<int>(state.range(1)));
  run_flushes(state, t);
}
BENCHMARK(BM_SceneB)
    ->ArgsProduct({{1, 3}, {1, 2, 4, 8}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Scene A on one thread through the eight-, four- and one-pixel paths (argument 8, 4, 1).
void BM_SceneAPath(benchmark::State& state) {
  const talvok::CpuFeatures cpu = talvok::probe_cpu_features();
  SpanPaths paths;
  paths.cpu_has_sse41 = cpu.sse41;
  paths.span_avx2 = state.range(0) == 8;
  paths.span_sse41 = state.range(0) == 4;
  if ((paths.span_avx2 && !cpu.avx2) || (paths.span_sse41 && !cpu.sse41)) {
    state.SkipWithError("the processor lacks this span path");
    return;
  }
  Target t = aim(scene_a(), 1, paths);
  talvok::render_pool().start(1);
  run_flushes(state, t);
}
BENCHMARK(BM_SceneAPath)->Arg(8)->Arg(4)->Arg(1)->ArgName("pixels")->Unit(benchmark::kMillisecond);

// 100,000 triangles of 4 x 4 pixels over a 1440 x 816 target: the band scan per flush.
void BM_TinyTriangles(benchmark::State& state) {
  test_support::DrawSceneFile scene;
  scene.width = 1440;
  scene.height = 816;
  scene.format = 1;
  scene.states.emplace_back();
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    const float x = static_cast<float>(random() % 1436), y = static_cast<float>(random() % 812);
    talvok::DrawRecord r;
    r.vertices[0].x = x, r.vertices[0].y = y;
    r.vertices[1].x = x + 4, r.vertices[1].y = y + 4;
    r.vertices[2].x = x, r.vertices[2].y = y + 4;
    for (auto& v : r.vertices) v.q = 1, v.r = v.g = v.b = v.a = 200;
    scene.draws.append(r);
  }
  Target t = aim(scene, 1, SpanPaths{});
  talvok::render_pool().start(static_cast<int>(state.range(0)));
  run_flushes(state, t);
}
BENCHMARK(BM_TinyTriangles)->Arg(1)->Arg(8)->ArgName("threads")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
