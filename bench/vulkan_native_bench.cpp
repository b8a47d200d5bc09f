// Vulkan's own rasterizer on mesa's software device (VK_ICD_FILENAMES as the machine has it):
// scene A (bench/scenes/scene_a.txt) through vulkan_native_frame (upload, draw, write-back)
// beside the software rasterizer on 1 and 8 threads, at 480 x 272, 1440 x 816 and 1920 x 1088;
// the floor of a job of one draw; a job whose draw needs a pipeline not made yet; and (under
// xvfb-run) vulkan_present of 480 x 272 and 1440 x 816 pictures into a 960 x 544 window, with
// and without the graphics passes, and 600 frames of the 60 fps mode handed to the host's
// present thread, with its lateness against each picture's time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "native_scene_a.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/native_path.h"
#include "talvok/gpu/render_pool.h"
#include "talvok/gpu/soft_render.h"
#include "talvok/host/frame_pacer.h"
#include "talvok/host/present_handoff.h"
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

// The renderer started anew on the benchmarks' 960 x 544 SDL window (made once); false, with
// the reason given to the state, when there is no window or the renderer does not start.
bool start_on_window(benchmark::State& state) {
  static std::unique_ptr<talvok::platform::HostWindow> window;
  if (window == nullptr) {
    window = talvok::platform::make_sdl_host_window();
    std::string error;
    if (!window->start(error) || !window->create("bench", 960, 544, error)) {
      state.SkipWithError(("no window: " + error).c_str());
      window.reset();
      return false;
    }
  }
  talvok::vulkan_stop();
  if (!talvok::vulkan_start(window.get())) {
    state.SkipWithError("the Vulkan renderer did not start on the window");
    return false;
  }
  return true;
}

// vulkan_present of a picture into a 960 x 544 SDL window on the display DISPLAY names (run
// under xvfb-run); arguments: the picture's width (480 x 272 or 1440 x 816) and whether the
// graphics passes run (sharpening, bloom and the grade; a CPU picture has no depth to occlude).
// The renderer's stop at the end prints the GPU time a picture from its timestamps, in the row
// of pictures with or without the passes.
void BM_Present(benchmark::State& state) {
  if (!start_on_window(state)) return;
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

// The host's present thread keeping the frames' time at 60 fps: each picture handed over is
// shown by the renderer, and how late its present started against the picture's time is kept.
class TimedPresenter : public talvok::PicturePresenter {
 public:
  explicit TimedPresenter(talvok::PaceClock& clock) : clock_(clock) {}
  void present(const kelprun::u32* pixels, int width, int height, const talvok::platform::WindowRect& r) override {
    started_late_us.push_back(static_cast<double>(clock_.now_ns() - due_ns) / 1e3);
    if (shown) talvok::vulkan_present(pixels, width, height, r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  bool shown = true;        // false: the hand-off and its timing alone
  kelprun::i64 due_ns = 0;  // set before each hand-over, which orders it before the present
  std::vector<double> started_late_us;

 private:
  talvok::PaceClock& clock_;
};

// Median and worst of a list of lateness figures, under the name given.
void lateness_counters(benchmark::State& state, const char* name, std::vector<double> late_us) {
  if (late_us.empty()) return;
  std::sort(late_us.begin(), late_us.end());
  state.counters[std::string("median_") + name] = late_us[late_us.size() / 2];
  state.counters[std::string("worst_") + name] = late_us.back();
}

// 600 frames of the 60 fps mode on the real clock into the window (under xvfb-run): each frame
// paced as the host paces it, its in-between picture shown at once from this thread and its
// own picture handed to the present thread for half a frame later, the picture before waited
// for first. The present thread's lateness against each picture's time, in microseconds, when
// its present starts and when it has ended (the host's "on the screen ... late"). Argument
// "vulkan" 0 shows nothing: the pacing and the hand-off without the renderer's cost.
void BM_PresentThreadSixHundredFrames(benchmark::State& state) {
  constexpr int kFrames = 600;
  constexpr kelprun::u64 kFrameUs = 16'683;
  if (!start_on_window(state)) return;
  talvok::GraphicsSettings graphics;
  graphics.graphics = false;  // as the 60 fps scene runs: the plain picture pass only
  talvok::vulkan_set_graphics(graphics);
  talvok::PaceClock& clock = talvok::system_pace_clock();
  std::vector<kelprun::u32> pictures[2] = {std::vector<kelprun::u32>(480 * 272, 0x00406080),
                                           std::vector<kelprun::u32>(480 * 272, 0x00804020)};
  const std::vector<kelprun::u32> in_between(480 * 272, 0x00605040);
  const talvok::platform::WindowRect viewport{0, 0, 960, 544};
  std::ostringstream log;
  TimedPresenter presenter(clock);
  presenter.shown = state.range(0) != 0;
  std::vector<double> ended_late_us;
  kelprun::u64 restarts = 0;
  for (auto _ : state) {
    presenter.started_late_us.clear();
    ended_late_us.clear();
    talvok::PresentHandoff handoff(presenter, clock);
    talvok::PacingBase base;
    base.valid = true;
    base.base_ns = clock.now_ns() + 1'000'000;
    for (int i = 1; i <= kFrames; ++i) {
      talvok::PaceContext frame{0, static_cast<kelprun::u64>(i) * kFrameUs, false};
      talvok::pace_frame(base, frame, talvok::kNormalSpeed, true, clock, log);
      if (const double ended_ms = handoff.wait_last_present(); ended_ms >= 0) ended_late_us.push_back(ended_ms * 1e3);
      if (presenter.shown) talvok::vulkan_present(in_between.data(), 480, 272, 0, 0, 960, 544);
      presenter.due_ns = frame.target_ns + talvok::frame_period_ns(talvok::kNormalSpeed) / 2;
      handoff.hand_over({presenter.due_ns, pictures[i % 2].data(), 480, 272, viewport});
    }
    handoff.stop();
    restarts = base.clock_restarts;
  }
  lateness_counters(state, "start_late_us", presenter.started_late_us);
  lateness_counters(state, "end_late_us", ended_late_us);
  state.counters["clock_restarts"] = static_cast<double>(restarts);
  talvok::vulkan_stop();
}
BENCHMARK(BM_PresentThreadSixHundredFrames)->ArgName("vulkan")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
