// The built-in test disc's start: TalvokNative run as a child without a window from its start
// through the movie before the title to the title's first frame (frame 69, dumped; the cap
// stops the run about twenty frames later), wall time per run against the target of 2 s. A run
// whose dump is missing is an error.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTitleFrame = "69";
constexpr const char* kDispatchesPastIt = "60000";

void BM_StartToTheTitlesFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    test_support::TempDir dir;
    const fs::path shots = dir.path() / "shots";
    state.ResumeTiming();
    const test_support::ChildResult child = test_support::run_child(
        {TALVOK_NATIVE_PATH, TALVOK_EBOOT_PATH, TALVOK_TEST_DISC_PATH},
        {{"TALVOK_WINDOW", "0"},
         {"TALVOK_CLOCK_BASE", "1262304000"},
         {"TALVOK_SETTINGS_FILE", (dir.path() / "settings.cfg").string()},
         {"TALVOK_MAX_DISPATCHES", kDispatchesPastIt},
         {"TALVOK_SCREENSHOT_DIR", shots.string()},
         {"TALVOK_SCREENSHOT_FRAMES", kTitleFrame}},
        {"TALVOK_ISO", "TALVOK_INPUT_SCRIPT", "TALVOK_RENDER_SCALE"});
    state.PauseTiming();
    if (child.exit_code != 0 || !fs::exists(shots / (std::string("frame_0000") + kTitleFrame + ".png"))) {
      state.SkipWithError("the run did not reach the title's first frame");
      break;
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToTheTitlesFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
