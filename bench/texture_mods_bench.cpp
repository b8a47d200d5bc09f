// The texture mods' cost on a texture-cache miss of a 256 x 256 CLUT8 texture: the decode
// alone, with a replacement list of 2,000 keys that holds no picture for it (key, lookup), and
// with three packs of 2,000 keys as well, one of each hash kind (address part, three hashes,
// seven key forms a pack), and with a catalog of 40 disc pictures beside them (one of which the
// texture was made from), for a texture decoded before and for one seen the first time; a
// replacement picture served again after the cache was emptied; and
// the quick hash's and the content key's speed beside libxxhash's XXH32 over the same bytes.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <xxhash.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "support/temp_dir.h"
#include "packs/pack_hash.h"
#include "talvok/asset_writer/tim2_writer.h"
#include "talvok/asset_writer/ttd_writer.h"
#include "talvok/gpu/gpu_state.h"
#include "talvok/gpu/png_writer.h"
#include "talvok/gpu/texture_decode.h"
#include "talvok/gpu/texture_mods_hooks.h"
#include "talvok/mods/mod_text.h"
#include "talvok/mods/rgba_picture.h"
#include "talvok/texture_mods/install_texture_mods.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/texture_mods/texture_list.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {
namespace {

constexpr u32 kTexture = 0x08400000;
constexpr int kSide = 256;

// A runtime holding the CLUT8 texture with the texture registers set.
struct Scene {
  kelprun::Runtime runtime{0x2000000};
  Scene() {
    reset_gpu_state();
    auto& r = gpu_state().registers.ge_registers;
    r[GE_CMD_TEXTURE_ADDRESS0] = kTexture & 0xFFFFF0;
    r[GE_CMD_TEXTURE_WIDTH0] = (kTexture >> 8 & 0x0F0000) | kSide;
    r[GE_CMD_TEXTURE_SIZE0] = 8 | 8 << 8;
    r[GE_CMD_TEXTURE_FORMAT] = 5;
    r[GE_CMD_CLUT_FORMAT] = 3 | 0xFF << 8;
    for (u32 i = 0; i < kSide * kSide; ++i) runtime.memory.store8(kTexture + i, static_cast<u8>(i * 7 + i / 251));
    for (u32 i = 0; i < 1024; ++i) gpu_state().addresses.clut[i] = static_cast<u8>(i * 13);
  }
  // One miss: the cache emptied, then the decode.
  void miss() {
    gpu_state().textures.entries.clear();
    decode_texture(runtime);
    benchmark::DoNotOptimize(gpu_state().texture.bound_texture);
  }
  // A miss of a texture never decoded before: its last texel changed each time, so that no key
  // is known yet.
  void first_miss() {
    runtime.memory.store8(kTexture + kSide * kSide - 1, static_cast<u8>(++seen));
    runtime.memory.store8(kTexture + kSide * kSide - 2, static_cast<u8>(seen >> 8));
    miss();
  }
  u32 seen = 0;
};

// A list folder of `keys` pictures named in textures.ini; `key` also gets a 2x picture. With
// `packs`, three packs of `keys` keys beside it, one of each hash kind.
struct ListFolder {
  test_support::TempDir dir;
  ListFolder(int keys, const u64* key, bool packs = false) {
    std::string list;
    for (int i = 0; i < keys; ++i) list += format_key16(0x9E3779B97F4A7C15ULL * (i + 1)) + " = p.png\n";
    if (key != nullptr) {
      list += format_key16(*key) + " = big.png\n";
      std::vector<u32> pixels(4 * kSide * kSide, 0xFF336699u);
      write_png_rgba(dir.path() / "big.png", {reinterpret_cast<const u8*>(pixels.data()), pixels.size() * 4}, 2 * kSide,
                     2 * kSide);
    }
    dir.write_file("textures.ini", list);
    if (packs) {
      for (const char* kind : {"quick", "xxh32", "xxh64"}) {
        std::string pack = std::string("[options]\nhash = ") + kind + "\n[hashes]\n";
        for (int i = 0; i < keys; ++i) {
          pack += format_pack_key(0x0881234000000000ULL + i, static_cast<u32>(i * 2654435761u)) + " = p.png\n";
        }
        std::filesystem::create_directories(dir.path() / "packs" / kind);
        dir.write_file(std::string("packs/") + kind + "/textures.ini", pack);
      }
    }
    setenv("TALVOK_TEXTURE_DIR", dir.path().c_str(), 1);
    setenv("TALVOK_TEXTURE_PACKS_DIR", (dir.path() / "packs").c_str(), 1);
    reset_texture_list();
    reset_texture_packs();
    install_texture_mods();
    textures_setup();
  }
  ~ListFolder() {
    unsetenv("TALVOK_TEXTURE_DIR");
    unsetenv("TALVOK_TEXTURE_PACKS_DIR");
    reset_texture_mods_hooks();
    reset_texture_list();
    reset_texture_packs();
  }
};

void BM_MissDecodeAlone(benchmark::State& state) {
  Scene scene;
  reset_texture_mods_hooks();
  for (auto _ : state) scene.miss();
}
BENCHMARK(BM_MissDecodeAlone)->Unit(benchmark::kMicrosecond);

void BM_MissWithAListOf2000Keys(benchmark::State& state) {
  Scene scene;
  ListFolder folder(2000, nullptr);
  for (auto _ : state) scene.miss();
}
BENCHMARK(BM_MissWithAListOf2000Keys)->Unit(benchmark::kMicrosecond);

void BM_MissWithThreePacksAndTheList(benchmark::State& state) {
  Scene scene;
  ListFolder folder(2000, nullptr, true);
  for (auto _ : state) scene.miss();
  state.counters["packs"] = static_cast<double>(texture_packs().packs.size());
}
BENCHMARK(BM_MissWithThreePacksAndTheList)->Unit(benchmark::kMicrosecond);

// 40 CLUT8 pictures of sizes that round up to 256 x 256 (so each miss cuts and hashes four
// patches), the first holding the texture's own indices and palette.
void fill_catalog() {
  reset_texture_catalog();
  const int sizes[4][2] = {{256, 256}, {240, 200}, {256, 160}, {130, 129}};
  for (int n = 0; n < 40; ++n) {
    asset_writer::Tim2Picture t;
    t.image_type = 5;
    t.width = static_cast<kelprun::u16>(sizes[n % 4][0]);
    t.height = static_cast<kelprun::u16>(sizes[n % 4][1]);
    std::vector<u8> indices(static_cast<std::size_t>(t.width) * t.height);
    for (u32 i = 0; i < indices.size(); ++i) indices[i] = static_cast<u8>(n == 0 ? i * 7 + i / 251 : i * 13 + n);
    t.levels = {indices};
    t.palette_type = 3;
    t.colours = 256;
    for (u32 i = 0; i < 1024; ++i) t.palette.push_back(static_cast<u8>(i * 13));
    const std::vector<u8> set =
        asset_writer::write_ttd({{"tex" + std::to_string(n), asset_writer::write_tim2({t})}});
    catalog_ttd_entries("chr/abc/0000.ttd", set, "abc", n % 4, 0, false);
  }
}

void BM_MissWithPacksListAndCatalog(benchmark::State& state) {
  Scene scene;
  ListFolder folder(2000, nullptr, true);
  fill_catalog();
  scene.miss();  // learns the texture once
  for (auto _ : state) scene.miss();
  state.counters["pictures"] = static_cast<double>(texture_catalog().pictures.size());
  state.counters["entries"] = static_cast<double>(texture_catalog().entries.size());
  reset_texture_catalog();
}
BENCHMARK(BM_MissWithPacksListAndCatalog)->Unit(benchmark::kMicrosecond);

// The same miss for a texture seen the first time: its content key is taken as it is decoded.
void BM_FirstMissWithPacksListAndCatalog(benchmark::State& state) {
  Scene scene;
  ListFolder folder(2000, nullptr, true);
  fill_catalog();
  scene.miss();
  for (auto _ : state) scene.first_miss();
  reset_texture_catalog();
}
BENCHMARK(BM_FirstMissWithPacksListAndCatalog)->Unit(benchmark::kMicrosecond);

void BM_FirstMissDecodeAlone(benchmark::State& state) {
  Scene scene;
  reset_texture_mods_hooks();
  for (auto _ : state) scene.first_miss();
}
BENCHMARK(BM_FirstMissDecodeAlone)->Unit(benchmark::kMicrosecond);

void BM_PictureServedAgain(benchmark::State& state) {
  Scene scene;
  scene.miss();
  const u64 key = texture_content_key(gpu_state().texture.bound_texture->texels, kSide, kSide);
  ListFolder folder(2000, &key);
  scene.miss();  // decodes the picture once
  for (auto _ : state) scene.miss();
  state.counters["scale"] = gpu_state().texture.bound_texture->scale;
}
BENCHMARK(BM_PictureServedAgain)->Unit(benchmark::kMicrosecond);

std::vector<u32> noise_pixels() {
  std::vector<u32> pixels(kSide * kSide);
  u32 s = 12345;
  for (u32& p : pixels) p = s = s * 1664525u + 1013904223u;
  return pixels;
}

void BM_ContentKey(benchmark::State& state) {
  const std::vector<u32> pixels = noise_pixels();
  for (auto _ : state) benchmark::DoNotOptimize(texture_content_key(pixels, kSide, kSide));
  state.SetBytesProcessed(static_cast<kelprun::i64>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_ContentKey);

void BM_QuickHash(benchmark::State& state) {
  const std::vector<u32> pixels = noise_pixels();
  for (auto _ : state) {
    benchmark::DoNotOptimize(quick_hash(reinterpret_cast<const u8*>(pixels.data()), kSide * kSide * 4, true));
  }
  state.SetBytesProcessed(static_cast<kelprun::i64>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_QuickHash);

void BM_Xxh32(benchmark::State& state) {
  const std::vector<u32> pixels = noise_pixels();
  for (auto _ : state) benchmark::DoNotOptimize(XXH32(pixels.data(), pixels.size() * 4, 0));
  state.SetBytesProcessed(static_cast<kelprun::i64>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_Xxh32);

}  // namespace
}  // namespace talvok
