// The image loader recompiled: ImgLoad (and the release after it) of 256 x 256 pictures in
// three formats (each load gives every block back), items = pixels, so items per second read as pixels per second; beside it a
// host memcpy of the same 32-bit pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "image_guest.h"
#include "talvok/asset_writer/bmp_writer.h"
#include "talvok/asset_writer/pixel_encoder.h"
#include "talvok/asset_writer/tga_writer.h"
#include "talvok/asset_writer/tim2_writer.h"

namespace {

namespace aw = talvok::asset_writer;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr u16 kSide = 256;
constexpr u32 kPixels = u32{kSide} * kSide;

// Picture-like values: runs of a few pixels, as drawn art has.
std::vector<u32> art(u32 mask) {
  talvok::test::Noise noise(7);
  std::vector<u32> out(kPixels);
  u32 value = 0;
  for (u32& v : out) {
    if (noise.next() % 5 == 0) value = noise.next() & mask;
    v = value;
  }
  return out;
}

std::vector<u8> tim2_24bit() {
  std::vector<u8> source(kPixels * 3);
  talvok::test::Noise noise(3);
  for (u8& b : source) b = static_cast<u8>(noise.next());
  return aw::write_tim2({{2, kSide, kSide, {source}, 0, 0, {}}});
}

std::vector<u8> bmp_rle8() {
  return aw::write_bmp({8, kSide, kSide, true, std::vector<u32>(256, 0x808080), art(0xFF), std::nullopt});
}

std::vector<u8> tga_rle() { return aw::write_tga({10, kSide, kSide, 24, false, 24, {}, art(0xFFFFFF), 0}); }

void load_bench(benchmark::State& state, const std::vector<u8>& file) {
  image_test::ImageGuest guest;
  for (auto _ : state) {
    const u32 image = guest.load(file);
    if (image == 0) {
      state.SkipWithError("the picture did not load");
      break;
    }
    guest.release(image);
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}

void BM_ImgLoadTim2_24bit(benchmark::State& state) { load_bench(state, tim2_24bit()); }
BENCHMARK(BM_ImgLoadTim2_24bit)->Unit(benchmark::kMicrosecond);

void BM_ImgLoadBmpRle8(benchmark::State& state) { load_bench(state, bmp_rle8()); }
BENCHMARK(BM_ImgLoadBmpRle8)->Unit(benchmark::kMicrosecond);

void BM_ImgLoadTgaRle(benchmark::State& state) { load_bench(state, tga_rle()); }
BENCHMARK(BM_ImgLoadTgaRle)->Unit(benchmark::kMicrosecond);

void BM_MemcpyPixels(benchmark::State& state) {
  std::vector<u32> from(kPixels, 0x12345678), to(kPixels);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kPixels * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
BENCHMARK(BM_MemcpyPixels)->Unit(benchmark::kMicrosecond);

}  // namespace
