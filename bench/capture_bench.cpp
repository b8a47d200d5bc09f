// The export's frame path for one 480x272 8888 frame (a buffer from the pool, the rows packed
// into it, queued for the pipe thread that writes to /dev/null) against a plain copy of the
// same bytes. The target: under 0.3 ms of a 16.683 ms frame. The live recording's frame sink
// the same, its encoder a stand-in that reads everything: under 0.2 ms.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "talvok/capture/frame_packing.h"
#include "talvok/capture/frame_pipe.h"
#include "talvok/capture/live_recording.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 272;
constexpr int kStride = 512;  // the game's framebuffers are 512 pixels apart

std::vector<kelprun::u8> source_frame() {
  std::vector<kelprun::u8> pixels(static_cast<std::size_t>(kStride) * kHeight * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<kelprun::u8>(i * 7);
  return pixels;
}

void BM_ExportFrameSink(benchmark::State& state) {
  const std::vector<kelprun::u8> pixels = source_frame();
  const int null = open("/dev/null", O_WRONLY);
  talvok::FramePipe pipe;
  pipe.start(null);
  for (auto _ : state) {
    std::vector<kelprun::u8> buffer = pipe.take_buffer();
    talvok::pack_frame(pixels.data(), kStride, 4, kWidth, kHeight, buffer);
    pipe.push(std::move(buffer));
  }
  pipe.stop(true);
  close(null);
}
BENCHMARK(BM_ExportFrameSink)->Unit(benchmark::kMicrosecond);

void BM_LiveFrameSink(benchmark::State& state) {
  namespace fs = std::filesystem;
  const std::vector<kelprun::u8> pixels = source_frame();
  const fs::path folder = fs::temp_directory_path() / ("capture_bench_" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path encoder = folder / "ffmpeg";
  std::ofstream(encoder) << "#!/bin/sh\ncase \"$*\" in *rawvideo*) exec cat > /dev/null;; esac\nexit 1\n";
  fs::permissions(encoder, fs::perms::owner_all);
  setenv("TALVOK_FFMPEG", encoder.c_str(), 1);
  std::string error;
  if (!talvok::start_live_recording(folder / "bench.mp4", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    talvok::live_frame_sink(pixels.data(), kStride, 3, kWidth, kHeight);
    // The game's next frame comes later: the encoder has drained the queue by then.
    state.PauseTiming();
    usleep(1000);
    state.ResumeTiming();
  }
  const talvok::LiveRecordingReport report = talvok::live_recording_status();
  state.counters["left_out_share"] =
      static_cast<double>(report.left_out) / static_cast<double>(report.frames + report.left_out);
  talvok::stop_live_recording();
  talvok::wait_live_recording_saved();
  fs::remove_all(folder);
}
BENCHMARK(BM_LiveFrameSink)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_PlainFrameCopy(benchmark::State& state) {
  const std::vector<kelprun::u8> pixels = source_frame();
  std::vector<kelprun::u8> out(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (auto _ : state) {
    for (int y = 0; y < kHeight; ++y) {
      std::memcpy(out.data() + static_cast<std::size_t>(y) * kWidth * 4,
                  pixels.data() + static_cast<std::size_t>(y) * kStride * 4, kWidth * 4);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainFrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
