// The transform of a lit vertex skinned by four bones with the stage look's fighter light, with
// its stage values and with neither; the alternate art's answer for a texture the decoder is
// asked for: from the cache of textures known not to be art, from the cache of pictures in
// place, and by a full search that hashes a 256 x 256 picture; and an export of a 60-texture
// costume, first (60 PNG files and the list) and again (nothing new to write).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "kelprun/runtime.h"
#include "shared/ge_commands.h"
#include "talvok/gpu/draw_hooks.h"
#include "talvok/gpu/gpu_state.h"
#include "support/temp_dir.h"
#include "talvok/reskin/reskin.h"
#include "talvok/stage_look/stage_lighting.h"
#include "talvok/texture_mods/export_actions.h"
#include "talvok/texture_mods/texture_catalog.h"
#include "talvok/texture_mods/texture_packs.h"

namespace talvok {
namespace {

using kelprun::u32;
using kelprun::u64;
using kelprun::u8;

// Bones turned a little each, the world and view moved, two directional lights on.
void light_a_skinned_scene() {
  reset_gpu_state();
  GpuState& g = gpu_state();
  for (int b = 0; b < 8; ++b) {
    const float t = 0.1f * static_cast<float>(b);
    const std::array<float, 12> bone = {1, 0, -t, 0, 1, 0, t, 0, 1, t, 0.5f * t, 0};
    std::copy(bone.begin(), bone.end(), g.matrices.bone_matrices.begin() + 12 * b);
  }
  g.matrices.world_matrix = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0.5f, 0, 1};
  g.matrices.view_matrix = {0.9f, 0, -0.43f, 0, 1, 0, 0.43f, 0, 0.9f, 1, -1, -20};
  g.matrices.projection_matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, -1, 0, 0, 0, 0};
  auto& r = g.registers.ge_registers;
  r[GE_CMD_LIGHTING_ON] = 1;
  for (u32 i = 0; i < 2; ++i) {
    r[GE_CMD_LIGHT0_ON + i] = 1;
    r[GE_CMD_LIGHT0_POSITION_X + 3 * i] = 0x3F0000;  // 0.5
    r[GE_CMD_LIGHT0_POSITION_X + 3 * i + 1] = 0x3F8000;  // 1
    r[GE_CMD_LIGHT0_AMBIENT_COLOUR + 3 * i + 1] = 0xC0C0C0;  // its diffuse colour
  }
  r[GE_CMD_MATERIAL_DIFFUSE] = 0xFFFFFF;
}

// What the stage look's key light gives a fighter draw's vertices on the native path.
void light_the_fighter() {
  AtmosphereState& a = atmosphere_state();
  a = AtmosphereState{};
  a.fighter_look = true;
  a.key_direction = {-0.35f, 0.8f, 0.45f};
  a.view = gpu_state().matrices.view_matrix;
  a.rim_add = {100, 90, 80};
  a.haze_add = {3, 4, 5};
  a.fighters.present = {true, true, false, false};
  a.fighters.position = {{{0, 0, 1}, {2, 0, 1}, {}, {}}};
  a.fighters.glow = {0.5f, 0, 0, 0};
}

// 0 neither, 1 the fighter light, 2 the stage values.
void BM_TransformLitFourWeightVertex(benchmark::State& state) {
  light_a_skinned_scene();
  reset_draw_hooks();
  draw_hooks().fighter_light = fighter_vertex_light;
  light_the_fighter();
  StageLookPlan plan;
  plan.fighter_light = state.range(0) == 1;
  plan.stage_values = state.range(0) == 2;
  plan.centre = {1, -1, 20};
  plan.scale = 1.0f / 200;
  plan.constant = 0.1f;
  const VertexPipeline pipeline = vertex_pipeline(nullptr, plan);
  VertexFormat format;
  format.weight_count = 4;
  format.weight = 3;
  format.normal = 3;
  format.position = 3;
  DecodedVertex vertex;
  vertex.x = 0.3f, vertex.y = 1.2f, vertex.z = -0.4f;
  vertex.nx = 0.2f, vertex.ny = 0.9f, vertex.nz = 0.3f;
  vertex.weights = {0.4f, 0.3f, 0.2f, 0.1f};
  VertexAccumulators accumulators;
  for (auto _ : state) {
    atmosphere_state().boost_pending = true;  // each vertex chooses as a draw's first would
    benchmark::DoNotOptimize(transform_and_light(vertex, format, pipeline, accumulators));
    vertex.x += 1e-7f;
  }
  reset_draw_hooks();
  reset_gpu_state();
}
BENCHMARK(BM_TransformLitFourWeightVertex)->ArgName("look")->Arg(0)->Arg(1)->Arg(2);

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
