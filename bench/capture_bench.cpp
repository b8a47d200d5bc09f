// The export's frame path for one 480x272 8888 frame (a buffer from the pool, the rows packed
// into it, queued for the pipe thread that writes to /dev/null) against a plain copy of the
// same bytes. The target: under 0.3 ms of a 16.683 ms frame.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "talvok/capture/frame_packing.h"
#include "talvok/capture/frame_pipe.h"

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
