// The frame's picture work: the 16-bit conversion (table against widening each pixel) and the
// picture filters (sharpen, bloom, grade) on the render threads against one thread, at the
// native size and at render scale 3. A frame lasts 16.683 ms at 59.94 Hz.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "talvok/gpu/expand_color16.h"
#include "talvok/gpu/pixel_conversion.h"
#include "talvok/gpu/post_kernels.h"
#include "talvok/gpu/render_pool.h"

namespace {

using kelprun::u32;

std::vector<kelprun::u8> random_bytes(std::size_t n) {
  std::mt19937 rng(1);
  std::vector<kelprun::u8> bytes(n);
  for (auto& b : bytes) b = static_cast<kelprun::u8>(rng());
  return bytes;
}

void BM_ConvertThroughTable(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int w = 480 * scale, h = 272 * scale;
  const std::vector<kelprun::u8> frame = random_bytes(static_cast<std::size_t>(w) * h * 2);
  const talvok::FramePicture picture{frame.data(), static_cast<u32>(w), w, h, 0};
  std::vector<u32> out;
  for (auto _ : state) {
    talvok::convert_to_xrgb(picture, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_ConvertThroughTable)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_ConvertEachPixel(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int w = 480 * scale, h = 272 * scale;
  const std::vector<kelprun::u8> frame = random_bytes(static_cast<std::size_t>(w) * h * 2);
  std::vector<u32> out(static_cast<std::size_t>(w) * h);
  for (auto _ : state) {
    for (std::size_t i = 0; i < out.size(); ++i) {
      const u32 c = talvok::expand_color16(0, static_cast<u32>(frame[2 * i] | frame[2 * i + 1] << 8));
      out[i] = (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}
BENCHMARK(BM_ConvertEachPixel)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

std::vector<u32> random_picture(int w, int h) {
  std::mt19937 rng(2);
  std::vector<u32> p(static_cast<std::size_t>(w) * h);
  for (auto& x : p) x = rng() & 0xFFFFFF;
  return p;
}

// Sharpen, bloom and grade in the filters' order; args: render scale, threads.
void BM_PictureFilters(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int w = 480 * scale, h = 272 * scale;
  talvok::render_pool().start(static_cast<int>(state.range(1)));
  const std::vector<u32> src = random_picture(w, h);
  std::vector<u32> sharpened(src.size()), bloomed(src.size()), out(src.size());
  talvok::BloomGrid a = talvok::make_bloom_grid(), b = talvok::make_bloom_grid();
  for (auto _ : state) {
    talvok::for_each_row(h, [&](int r) { talvok::sharpen_row(r, src.data(), sharpened.data(), w, h, -0.14f); });
    talvok::bloom(sharpened.data(), bloomed.data(), w, h, 0.75f, a, b);
    talvok::for_each_row(h, [&](int r) { talvok::grade_row(r, bloomed.data(), out.data(), w, 0.5f, 0.4f, 0.5f); });
    benchmark::DoNotOptimize(out.data());
  }
  talvok::stop_render_threads();
}
BENCHMARK(BM_PictureFilters)->Args({1, 1})->Args({1, 8})->Args({3, 1})->Args({3, 8})->Unit(benchmark::kMillisecond);

// The bloom alone on one thread: its grid is fixed, so scale 3 costs about what scale 1 does
// apart from the bright pass's boxes and the combine.
void BM_Bloom(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  const int w = 480 * scale, h = 272 * scale;
  const std::vector<u32> src = random_picture(w, h);
  std::vector<u32> out(src.size());
  talvok::BloomGrid a = talvok::make_bloom_grid(), b = talvok::make_bloom_grid();
  for (auto _ : state) {
    talvok::bloom(src.data(), out.data(), w, h, 0.75f, a, b);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Bloom)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// The glow alone (the bright pass and the blurs), without the combine.
void BM_BloomGlow(benchmark::State& state) {
  const int w = 480 * static_cast<int>(state.range(0)), h = 272 * static_cast<int>(state.range(0));
  const std::vector<u32> src = random_picture(w, h);
  talvok::BloomGrid a = talvok::make_bloom_grid(), b = talvok::make_bloom_grid();
  for (auto _ : state) {
    benchmark::DoNotOptimize(talvok::bloom_glow(src.data(), w, h, a, b));
  }
}
BENCHMARK(BM_BloomGlow)->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
