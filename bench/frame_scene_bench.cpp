// The frame scene on the booted kernel, headless: its twelve frames with every picture made and
// with no picture needed (frames a second, and as a multiple of real time at 59.94 Hz), the GE
// census on against off (time per draw), and a pass shot of its skinned quad at 1920 x 1080.
// A run boots the kernel too; rates are of wall time, since the render threads draw.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "frame_scene.h"
#include "frame_scene_run.h"
#include "talvok/gpu/pass_shot.h"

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

}  // namespace
