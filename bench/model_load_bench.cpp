// The image loader recompiled: ImgLoad (and the release after it) of 256 x 256 pictures in
// three formats (each load gives every block back), items = pixels, so items per second read as pixels per second; beside it a
// host memcpy of the same 32-bit pixels. The model loader recompiled on a fighter-sized model:
// GmoLoad with GmoPrepare (4|2|8), and GmoClone (0x11) as the resource cache makes copies;
// beside them, when the build found qemu-mipsel, the same under qemu (the loaders' program).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "gmo_guest.h"
#include "image_guest.h"
#include "support/guest_program_run.h"
#include "support/qemu_rounds.h"
#include "talvok/asset_writer/bmp_writer.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/gmo_model_builder.h"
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

// 60 bones, 20 parts of 400 vertices (8,000), 10 materials, 4 embedded 256 x 256 8-bit GIMs.
std::vector<u8> fighter() {
  aw::GmoModelSpec model;
  for (u32 i = 0; i < 60; ++i) {
    aw::GmoBoneSpec bone;
    if (i > 0) bone.parent = (i - 1) / 2;
    bone.translation = aw::Vec3{0, 1, 0};
    bone.quaternion = aw::Vec4{0, 0, 0, 1};
    bone.scale = aw::Vec3{1, 1, 1};
    if (i < 20) bone.draw_parts = {i};
    if (i % 3 == 0) bone.blend_bones = {i, (i + 1) % 60, (i + 2) % 60, (i + 3) % 60};
    model.bones.push_back(bone);
  }
  constexpr u32 kVertexBytes = 24;  // weights, uv, normal and position
  for (u32 i = 0; i < 20; ++i) {
    aw::GmoPartSpec part;
    part.name = "part" + std::to_string(i);
    part.arrays = {{kVertexBytes << 24 | 0x011C3, std::vector<u8>(400 * kVertexBytes, static_cast<u8>(i))}};
    aw::GmoMeshSpec mesh;
    mesh.material = i % 10;
    mesh.blend_subset = {i, (i + 1) % 60, (i + 2) % 60, (i + 3) % 60};
    mesh.draws = {{aw::kGmoDrawArrays, 0, 0x103, 3, 1, std::vector<u16>(400, 0)}};
    part.meshes = {mesh};
    model.parts.push_back(part);
  }
  for (u32 i = 0; i < 10; ++i) {
    aw::GmoMaterialSpec material;
    material.diffuse = aw::GmoColour{aw::Vec4{1, 1, 1, 1}, 0};
    aw::GmoLayerSpec layer;
    layer.texture = i % 4;
    material.layers = {layer};
    model.materials.push_back(material);
  }
  for (u32 i = 0; i < 4; ++i) {
    aw::GimPlane image;
    image.format = 5;
    image.width = kSide;
    image.height = kSide;
    image.pixels = {std::vector<u8>(aw::gim_level_bytes(image, 0), static_cast<u8>(i))};
    aw::GimPlane palette;
    palette.format = 3;
    palette.width = 256;
    palette.pixels = {std::vector<u8>(aw::gim_level_bytes(palette, 0), 0x80)};
    model.textures.push_back({"skin" + std::to_string(i) + ".gim", aw::write_gim({{image, palette, {}}})});
  }
  return aw::write_gmo_model(model);
}

void BM_GmoLoadPrepare(benchmark::State& state) {
  gmo_test::GmoGuest guest;
  const std::vector<u8> file = fighter();
  for (auto _ : state) {
    const u32 model = guest.load(file);
    if (model == 0 || guest.prepare(model, 4 | 2 | 8) != 1) {
      state.SkipWithError("the model did not load and prepare");
      break;
    }
    state.PauseTiming();
    guest.release(model);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GmoLoadPrepare)->Unit(benchmark::kMicrosecond);

void BM_GmoClone(benchmark::State& state) {
  gmo_test::GmoGuest guest;
  const u32 model = guest.load(fighter());
  for (auto _ : state) {
    const u32 copy = guest.clone(model, 0x11);
    if (copy == 0) {
      state.SkipWithError("the model did not clone");
      break;
    }
    state.PauseTiming();
    guest.release(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_GmoClone)->Unit(benchmark::kMicrosecond);

#ifdef LOADER_LINUX_ELF
// The loaders' program under qemu-mipsel (game/render3d/tests/guest/loader_program.cpp): a
// round's time is a run of kQemuRounds rounds less a run of none (qemu's start and the
// file's read), divided by the rounds.
constexpr u32 kQemuRounds = 20;
constexpr u32 kLoadRounds = 3, kCloneRounds = 4, kEnd = 2;

std::vector<u8> rounds_input(u32 kind, u32 rounds, const std::vector<u8>& file) {
  const u32 words[3] = {kind, rounds, static_cast<u32>(file.size())};
  const u32 end[3] = {kEnd, 0, 0};
  std::vector<u8> in(reinterpret_cast<const u8*>(words), reinterpret_cast<const u8*>(words) + sizeof words);
  in.reserve(sizeof words + file.size() + 3 + sizeof end);
  in.insert(in.end(), file.begin(), file.end());
  in.resize((in.size() + 3) & ~std::size_t{3});
  in.insert(in.end(), reinterpret_cast<const u8*>(end), reinterpret_cast<const u8*>(end) + sizeof end);
  return in;
}

void qemu_rounds(benchmark::State& state, u32 kind) {
  const std::vector<u8> file = fighter();
  bench_support::time_qemu_rounds(state, LOADER_QEMU_MIPSEL, LOADER_LINUX_ELF, rounds_input(kind, 0, file),
                                  rounds_input(kind, kQemuRounds, file), kQemuRounds,
                                  "qemu-mipsel did not run every round");
}

void BM_GmoLoadPrepareQemu(benchmark::State& state) { qemu_rounds(state, kLoadRounds); }
BENCHMARK(BM_GmoLoadPrepareQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);

void BM_GmoCloneQemu(benchmark::State& state) { qemu_rounds(state, kCloneRounds); }
BENCHMARK(BM_GmoCloneQemu)->UseManualTime()->Iterations(3)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
