// The alternate art's answer for a texture the decoder is asked for: from the cache of textures
// known not to be art, from the cache of pictures in place, and by a full search that hashes a
// 256 x 256 picture; and an export of a 60-texture costume, first (60 PNG files and the list)
// and again (nothing new to write).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "kelprun/runtime.h"
#include "support/temp_dir.h"
#include "talvok/reskin/reskin.h"
#include "talvok/texture_mods/export_actions.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

constexpr u32 kPixels = 0x08400000;
constexpr u32 kClut = 0x08500000;
constexpr u32 kSide = 256;

// An art folder with one 256 x 256 picture whose game bytes are `game`.
struct ArtScene {
  kelprun::Runtime runtime{0x2000000};
  test_support::TempDir dir;
  explicit ArtScene(bool in_memory) {
    std::vector<u8> game(kSide * kSide);
    for (u32 i = 0; i < game.size(); ++i) game[i] = static_cast<u8>(i * 7 + i / 251);
    std::string art = "VSQK";
    art += {0, 1, 0, 1};
    const u64 hash = fnv1a64(game.data(), game.size());
    for (int i = 0; i < 8; ++i) art += static_cast<char>(hash >> (8 * i));
    art += std::string(1024, '\x11');
    for (u32 i = 0; i < game.size(); ++i) art += static_cast<char>(i);
    dir.write_file("a.bin", art);
    // Out of the picture's place a byte differs, so that the full search hashes and misses.
    for (u32 i = 0; i < game.size(); ++i) runtime.memory.store8(kPixels + i, static_cast<u8>(game[i] + (in_memory ? 0 : 1)));
    std::cout.setstate(std::ios::failbit);
    load_alt_art(dir.path());
    std::cout.clear();
  }
  bool swap(u64 key) {
    bool changed = false;
    return reskin_swap(runtime, kPixels, kSide, kSide, 5, kSide, false, kClut, key, changed);
  }
};

void BM_ReskinSwapKnownNotArt(benchmark::State& state) {
  ArtScene scene(false);
  scene.swap(1);
  for (auto _ : state) benchmark::DoNotOptimize(scene.swap(1));
  state.counters["hits"] = static_cast<double>(reskin_state().not_art_hits);
}
BENCHMARK(BM_ReskinSwapKnownNotArt);

void BM_ReskinSwapKnownInPlace(benchmark::State& state) {
  ArtScene scene(true);
  std::cout.setstate(std::ios::failbit);
  scene.swap(1);
  scene.swap(1);
  std::cout.clear();
  for (auto _ : state) benchmark::DoNotOptimize(scene.swap(1));
  state.counters["hits"] = static_cast<double>(reskin_state().in_place_hits);
}
BENCHMARK(BM_ReskinSwapKnownInPlace);

// Each texture identity new: the search hashes the 64 KiB at the address and finds no picture.
void BM_ReskinSwapFullSearch(benchmark::State& state) {
  ArtScene scene(false);
  u64 key = 1;
  for (auto _ : state) benchmark::DoNotOptimize(scene.swap(++key));
}
BENCHMARK(BM_ReskinSwapFullSearch);

// A costume of 60 textures of 64 x 64 in the catalog, exported to a fresh packs folder.
void BM_ExportCostume(benchmark::State& state) {
  const bool again = state.range(0) != 0;
  reset_texture_catalog();
  TextureCatalogState& catalog = texture_catalog();
  for (u32 n = 0; n < 60; ++n) {
    CatalogPicture& p = catalog.pictures.emplace_back();
    p.owner = "abc";
    p.region = 1 + static_cast<int>(n % 4);
    p.name = "tex" + std::to_string(n);
    CatalogEntry entry{0, n + 1, 64, 64, std::vector<u32>(64 * 64, 0xFF000000u | n), {p}};
    catalog.entries.emplace(n + 1, std::move(entry));
  }
  test_support::TempDir dir;
  setenv("TALVOK_TEXTURE_PACKS_DIR", dir.path().c_str(), 1);
  reset_texture_packs();
  std::cout.setstate(std::ios::failbit);
  texture_packs_setup();
  int written = 0;
  if (again) export_costume_colors("abc", 0, 0, written);
  for (auto _ : state) {
    if (!again) {
      state.PauseTiming();
      std::filesystem::remove_all(dir.path() / "exports");
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(export_costume_colors("abc", 0, 0, written));
  }
  std::cout.clear();
  state.counters["written"] = written;
  unsetenv("TALVOK_TEXTURE_PACKS_DIR");
  reset_texture_packs();
  reset_texture_catalog();
}
BENCHMARK(BM_ExportCostume)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace talvok
