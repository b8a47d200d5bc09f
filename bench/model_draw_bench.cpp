// The model runtime recompiled on a fighter-sized model (60 bones, 30 meshes of two passes,
// four-weight skinning): GmoUpdate with a translation and a rotation channel on every bone,
// and GmoDrawModel with inline geometry and with compiled mesh lists. The words counter is
// the list's length with the writer's state cache; the unknown-state counter is what one
// mesh's flush writes when every state is unknown (the first mesh of a list), times the
// meshes: the words the cache saves. A frame's budget is 16.683 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gmo_draw_guest.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace {

namespace aw = talvok::asset_writer;
using gmo_draw_test::GmoDrawGuest;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;
namespace symbols = gmo_draw_test::symbols;

constexpr u32 kBones = 60, kMeshes = 30, kMaterials = 10;
constexpr u32 kVertexBytes = 24;  // four 8-bit weights, uv, normal and position

std::vector<u8> fighter() {
  aw::GmoModelSpec model;
  for (u32 i = 0; i < kBones; ++i) {
    aw::GmoBoneSpec bone;
    if (i > 0) bone.parent = (i - 1) / 2;
    bone.translation = aw::Vec3{0, 1, 0};
    bone.quaternion = aw::Vec4{0, 0, 0, 1};
    if (i < kMeshes) bone.draw_parts = {i};
    if (i < kMeshes) bone.blend_bones = {i, (i + 1) % kBones, (i + 2) % kBones, (i + 3) % kBones};
    model.bones.push_back(bone);
  }
  for (u32 i = 0; i < kMeshes; ++i) {
    aw::GmoPartSpec part;
    part.name = "part" + std::to_string(i);
    part.arrays = {{kVertexBytes << 24 | 3u << 14 | 0x11C3, std::vector<u8>(300 * kVertexBytes, static_cast<u8>(i))}};
    aw::GmoMeshSpec mesh;
    mesh.material = i % kMaterials;
    mesh.blend_subset = {0, 1, 2, 3};
    mesh.draws = {{aw::kGmoDrawArrays, 0, 0x104, 100, 3, std::vector<u16>(300, 0)}};
    part.meshes = {mesh};
    model.parts.push_back(part);
  }
  for (u32 i = 0; i < kMaterials; ++i) {
    aw::GmoMaterialSpec material;
    material.diffuse = aw::GmoColour{aw::Vec4{1, 1, 1, 1}, 0};
    aw::GmoLayerSpec layer;
    layer.preset = 0x85;  // beside the automatic base pass: two passes a mesh
    material.layers = {layer};
    model.materials.push_back(material);
  }
  return aw::write_gmo_model(model);
}

struct Fighter {
  GmoDrawGuest guest;
  u32 model = 0;
  Fighter() {
    model = guest.load(fighter());
    if (model != 0) guest.call(symbols::sym_GmoUpdateAll, {model});
  }
  u32 draw() {
    guest.set_word(GmoDrawGuest::kHolder, GmoDrawGuest::kList);
    if (guest.call(symbols::sym_GmoDrawModel, {model, GmoDrawGuest::kHolder, 0, 0xFFFF}) != 1) return 0;
    return guest.words_written();
  }
};

void BM_GmoUpdateChannels(benchmark::State& state) {
  Fighter f;
  if (f.model == 0) {
    state.SkipWithError("the model did not load");
    return;
  }
  u32 frame = 0;
  for (auto _ : state) f.guest.call(symbols::sym_draw_bench_frame, {f.model, frame++});
  state.SetItemsProcessed(state.iterations() * kBones);
}
BENCHMARK(BM_GmoUpdateChannels)->Unit(benchmark::kMicrosecond);

void draw_bench(benchmark::State& state, bool compiled) {
  Fighter f;
  if (f.model == 0 || (compiled && f.guest.call(symbols::sym_GmoPrepare, {f.model, 1}) != 1)) {
    state.SkipWithError("the model did not load and compile");
    return;
  }
  u32 words = 0;
  for (auto _ : state) words = f.draw();
  if (words == 0) state.SkipWithError("the draw failed");
  state.counters["words"] = words;
  // One mesh's state flush with everything unknown: the state of a fresh list before its
  // first mesh, which every mesh would write without the cache.
  f.guest.begin(-1);
  const u32 before = f.guest.cursor();
  f.guest.call(symbols::sym_GmoListFlush, {});
  state.counters["unknown_state_words"] = static_cast<double>(kMeshes * 2 * ((f.guest.cursor() - before) / 4));
  state.SetItemsProcessed(state.iterations() * kMeshes);
}

void BM_GmoDrawModelInline(benchmark::State& state) { draw_bench(state, false); }
BENCHMARK(BM_GmoDrawModelInline)->Unit(benchmark::kMicrosecond);

void BM_GmoDrawModelCompiled(benchmark::State& state) { draw_bench(state, true); }
BENCHMARK(BM_GmoDrawModelCompiled)->Unit(benchmark::kMicrosecond);

}  // namespace
