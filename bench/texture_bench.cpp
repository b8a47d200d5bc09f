// Texture decoding of 512 x 512 textures against a memcpy of their bytes, the content key
// against XXH64 over the same bytes, and a cache-hit rebind of a 256 x 256 CLUT8 texture.
#include <benchmark/benchmark.h>
#include <xxhash.h>

#include <cstring>
#include <vector>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/texture_decode.h"

namespace talvok {
namespace {

// Times texture decoding, hashing and rebinding, with each input built before the timed loop so
// that its set-up stays out of the figure. Four of the benchmarks work on host buffers of
// repeatable noise, and their rates pair up: decode against memcpy, key against XXH64. The rebind
// instead goes through guest memory and the GE registers in the shared GPU state, so it resets
// that state before and after its run.
constexpr u32 kTexture = 0x08400000;

TextureLayout layout_of(int format, bool swizzled) { return {format, 512, 512, 512, swizzled}; }

std::vector<u8> noise_bytes(std::size_t size) {
  std::vector<u8> bytes(size);
  u32 state = 12345;
  // The fixed seed gives the same bytes on every run. The top byte is taken because the low bits
  // of a generator modulo 2^32 repeat quickly, the lowest eight every 256 steps.
  for (u8& b : bytes) b = static_cast<u8>((state = state * 1664525u + 1013904223u) >> 24);
  return bytes;
}

void BM_DecodeTexels(benchmark::State& state) {
  const TextureLayout t = layout_of(static_cast<int>(state.range(0)), state.range(1) != 0);
  const std::vector<u8> bytes = noise_bytes(t.size());
  std::array<u8, 1024> clut_table{};
  const ClutView clut{&clut_table, 1 | 0xFF << 8};
  std::vector<u32> texels;
  for (auto _ : state) {
    decode_texels(t, bytes, clut, texels);
    benchmark::DoNotOptimize(texels.data());
  }
  // Items are texels, 262,144 an iteration, so formats of different byte sizes compare directly.
  state.SetItemsProcessed(static_cast<kelprun::i64>(state.iterations()) * 512 * 512);
}
// Formats: 4 CLUT4 swizzled, 5 CLUT8, 1 5551, 3 8888.
BENCHMARK(BM_DecodeTexels)->Args({4, 1})->Args({5, 0})->Args({1, 0})->Args({3, 0});

void BM_MemcpyOfTheBytes(benchmark::State& state) {
  const std::vector<u8> bytes = noise_bytes(static_cast<std::size_t>(state.range(0)));
  std::vector<u8> copy(bytes.size());
  for (auto _ : state) {
    std::memcpy(copy.data(), bytes.data(), bytes.size());
    // The copy is never read, so without this the compiler could drop the memcpy.
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetBytesProcessed(static_cast<kelprun::i64>(state.iterations()) * state.range(0));
}
// The byte sizes of the four decoded textures above.
BENCHMARK(BM_MemcpyOfTheBytes)->Arg(512 * 512 / 2)->Arg(512 * 512)->Arg(512 * 512 * 2)->Arg(512 * 512 * 4);

void BM_TextureCacheKey(benchmark::State& state) {
  const std::vector<u8> bytes = noise_bytes(512 * 512 * 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(texture_cache_key(bytes.size(), 1, 512, 512, 512, false, bytes.data()));
  }
  state.SetBytesProcessed(static_cast<kelprun::i64>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TextureCacheKey);

void BM_Xxh64(benchmark::State& state) {
  const std::vector<u8> bytes = noise_bytes(512 * 512 * 2);
  for (auto _ : state) benchmark::DoNotOptimize(XXH64(bytes.data(), bytes.size(), 0));
  state.SetBytesProcessed(static_cast<kelprun::i64>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Xxh64);

void BM_CacheHitRebind(benchmark::State& state) {
  kelprun::Runtime runtime(0x2000000);
  reset_gpu_state();
  const std::vector<u8> bytes = noise_bytes(256 * 256);
  runtime.memory.copy_in(kTexture, bytes);
  auto& r = gpu_state().registers.ge_registers;
  r[GE_CMD_TEXTURE_ADDRESS0] = kTexture & 0xFFFFF0;
  // The address's top bits share this register with the width: 0x08400000 >> 8 is 0x084000, masked
  // to 0x080000, and with 256 gives 0x080100.
  r[GE_CMD_TEXTURE_WIDTH0] = (kTexture >> 8 & 0x0F0000) | 256;
  // Width and height are stored as powers of two: 2^8 = 256 each.
  r[GE_CMD_TEXTURE_SIZE0] = 8 | 8 << 8;
  r[GE_CMD_TEXTURE_FORMAT] = 5;
  r[GE_CMD_CLUT_FORMAT] = 1 | 0xFF << 8;
  decode_texture(runtime);  // the first decode fills the cache
  for (auto _ : state) {
    decode_texture(runtime);
    benchmark::DoNotOptimize(gpu_state().texture.bound_texture);
  }
  reset_gpu_state();
}
BENCHMARK(BM_CacheHitRebind)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace talvok
