// Vulkan's own rasterizer on mesa's software device (VK_ICD_FILENAMES as the machine has it):
// scene A (bench/scenes/scene_a.txt) through vulkan_native_frame (upload, draw, write-back)
// beside the software rasterizer on 1 and 8 threads, at 480 x 272, 1440 x 816 and 1920 x 1088;
// the floor of a job of one draw; a job whose draw needs a pipeline not made yet; and (under
// xvfb-run) vulkan_present of 480 x 272 and 1440 x 816 pictures into a 960 x 544 window, with
// and without the graphics passes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "native_scene_a.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_path.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/platform/sdl_host_window.h"
#include "talvok/vulkan/vulkan_renderer.h"

namespace {

using native_bench::aim;
using native_bench::settings;
using native_bench::Target;
using native_bench::vulkan_ready;

// Scene A by Vulkan; argument: render scale.
void BM_SceneAVulkan(benchmark::State& state) {
  if (!vulkan_ready()) {
    state.SkipWithError("the Vulkan renderer did not start");
    return;
  }
  const int scale = static_cast<int>(state.range(0));
  settings().live.render_scale = scale;
  Target t = aim(scale);
  talvok::FrameDrawLists& lists = talvok::gpu_state().draw.lists;
  lists.states = t.aimed.states;
  lists.draws = t.aimed.draws;
  for (auto _ : state) {
    std::fill(t.depth.begin(), t.depth.end(), 0);
    if (!talvok::vulkan_native_frame()) state.SkipWithError("a native job failed");
  }
  lists.draws.clear();
  lists.states.clear();
}
BENCHMARK(BM_SceneAVulkan)->Arg(1)->Arg(3)->Arg(4)->ArgName("scale")->Unit(benchmark::kMillisecond)->UseRealTime();

// Scene A by the software rasterizer; arguments: render scale, threads.
void BM_SceneASoftware(benchmark::State& state) {
  Target t = aim(static_cast<int>(state.range(0)));
  talvok::render_pool().start(static_cast<int>(state.range(1)));
  talvok::RasterStatistics statistics;
  for (auto _ : state) {
    std::fill(t.depth.begin(), t.depth.end(), 0);
    talvok::soft_render_draws(t.aimed.draws, t.aimed.states, statistics);
  }
  talvok::stop_render_threads();
}
BENCHMARK(BM_SceneASoftware)
    ->ArgsProduct({{1, 3, 4}, {1, 8}})
    ->ArgNames({"scale", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A job of one small untextured triangle on a 480 x 272 target, written back: the floor of any
// job. With argument 1 every job's draw has a blend state no earlier job had, so each makes a
// pipeline.
void BM_OneDrawJob(benchmark::State& state) {
  if (!vulkan_ready()) {
    state.SkipWithError("the Vulkan renderer did not start");
    return;
  }
  const bool new_pipelines = state.range(0) != 0;
  std::vector<kelprun::u16> colour(480 * 272);
  talvok::NativeDrawState draw;
  draw.scissor_x2 = 479;
  draw.scissor_y2 = 271;
  draw.vertex_count = 3;
  talvok::NativeVertex vertices[3];
  const float corners[3][2] = {{10, 10}, {20, 10}, {10, 20}};
  for (int i = 0; i < 3; ++i) {
    vertices[i].place[0] = corners[i][0];
    vertices[i].place[1] = corners[i][1];
    vertices[i].place[3] = 1;
  }
  talvok::NativeFrameJob job;
  job.width = 480;
  job.height = 272;
  job.colour_pixels = colour.data();
  job.states = &draw;
  job.state_count = 1;
  job.vertices = vertices;
  job.vertex_count = 3;
  static int key = 0;  // across runs, so that every pipeline is new
  for (auto _ : state) {
    if (new_pipelines) {
      const int k = key++;
      draw.blend_mode = 3;
      draw.blend_source = k % 7 == 6 ? 10 : k % 7;
      draw.blend_destination = (k / 7) % 7 == 6 ? 10 : (k / 7) % 7;
      draw.blend_equation = (k / 49) % 5;
      draw.depth_func = (k / 245) % 8;
    }
    if (!talvok::vulkan_draw_native(job)) state.SkipWithError("the job failed");
  }
}
BENCHMARK(BM_OneDrawJob)->Arg(0)->Arg(1)->ArgName("new_pipeline")->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// vulkan_present of a picture into a 960 x 544 SDL window on the display DISPLAY names (run
// under xvfb-run); arguments: the picture's width (480 x 272 or 1440 x 816) and whether the
// graphics passes run (sharpening, bloom and the grade; a CPU picture has no depth to occlude).
// The renderer's stop at the end prints the GPU time a picture from its timestamps, in the row
// of pictures with or without the passes.
void BM_Present(benchmark::State& state) {
  static std::unique_ptr<talvok::platform::HostWindow> window;
  if (window == nullptr) {
    window = talvok::platform::make_sdl_host_window();
    std::string error;
    if (!window->start(error) || !window->create("bench", 960, 544, error)) {
      state.SkipWithError(("no window: " + error).c_str());
      window.reset();
      return;
    }
  }
  talvok::vulkan_stop();
  if (!talvok::vulkan_start(window.get())) {
    state.SkipWithError("the Vulkan renderer did not start on the window");
    return;
  }
  const int width = static_cast<int>(state.range(0));
  const int height = width * 272 / 480;
  talvok::GraphicsSettings graphics;
  graphics.graphics = state.range(1) != 0;
  talvok::vulkan_set_graphics(graphics);
  std::vector<kelprun::u32> picture(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0x00406080);
  for (std::size_t i = 0; i < picture.size(); i += 37) picture[i] = 0x00FFFFFF;  // points the bloom keeps
  for (auto _ : state) {
    if (!talvok::vulkan_present(picture.data(), width, height, 0, 0, 960, 544)) state.SkipWithError("present failed");
  }
  talvok::vulkan_stop();
}
BENCHMARK(BM_Present)
    ->ArgsProduct({{480, 1440}, {0, 1}})
    ->ArgNames({"width", "graphics"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
