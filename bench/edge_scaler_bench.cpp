// The edge-directed upscaler: output megapixels a second at 2x and 4x for 256 x 256 and
// 1024 x 512 pictures, in one band and in 8 bands on 8 threads; and the upscale service's cache
// hit (the key's pass over the pixels) against an enlargement of the same picture.
#include <benchmark/benchmark.h>

#include <thread>
#include <vector>

#include "talvok/edge_scaler/edge_scale.h"
#include "talvok/edge_scaler/upscale_service.h"

namespace {

using talvok::u32;

// A picture with edges to follow: diagonal stripes and a few flat runs.
std::vector<u32> picture(int width, int height) {
  std::vector<u32> p(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      p[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          ((x + y / 2) / 7) % 3 == 0 ? 0xFF2040C0 : ((x * 3 + y) / 11) % 2 == 0 ? 0xFFE0E0E0 : 0x80106010;
    }
  }
  return p;
}

// Arguments: factor, width, height, bands.
void BM_EdgeScale(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0)), width = static_cast<int>(state.range(1)),
            height = static_cast<int>(state.range(2)), bands = static_cast<int>(state.range(3));
  const std::vector<u32> source = picture(width, height);
  std::vector<u32> target(source.size() * static_cast<std::size_t>(factor * factor));
  const int rows = (height + bands - 1) / bands;
  for (auto _ : state) {
    std::vector<std::thread> threads;
    for (int b = 1; b < bands; ++b) {
      threads.emplace_back([&, b] {
        talvok::edge_scale(factor, source.data(), target.data(), width, height, talvok::EdgeFormat::argb,
                           talvok::EdgeConfig{}, b * rows, (b + 1) * rows);
      });
    }
    talvok::edge_scale(factor, source.data(), target.data(), width, height, talvok::EdgeFormat::argb,
                       talvok::EdgeConfig{}, 0, rows);
    for (std::thread& t : threads) t.join();
    benchmark::DoNotOptimize(target.data());
  }
  state.counters["Mpixels_per_s"] =
      benchmark::Counter(static_cast<double>(target.size()) * static_cast<double>(state.iterations()) / 1e6,
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EdgeScale)
    ->ArgsProduct({{2, 4}, {256}, {256}, {1, 8}})
    ->ArgsProduct({{2, 4}, {1024}, {512}, {1, 8}})
    ->ArgNames({"factor", "width", "height", "bands"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Argument: 1 a cache hit each time, 0 an enlargement each time (the cache emptied first).
void BM_UpscaleService(benchmark::State& state) {
  const bool hit = state.range(0) != 0;
  const std::vector<u32> source = picture(256, 256);
  talvok::reset_upscale_service_for_tests();
  talvok::upscale_texture(source.data(), 256, 256, 2);
  for (auto _ : state) {
    if (!hit) talvok::reset_upscale_service_for_tests();
    benchmark::DoNotOptimize(talvok::upscale_texture(source.data(), 256, 256, 2));
  }
  talvok::reset_upscale_service_for_tests();
}
BENCHMARK(BM_UpscaleService)->Arg(1)->Arg(0)->ArgName("hit")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
