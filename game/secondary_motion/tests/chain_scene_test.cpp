// A skinned fighter's hair and skirt swinging (guest/chain_scene_program.cpp): a writer-made
// model with a torso, a three-joint hair chain, a two-joint skirt chain and two capsules,
// 90 frames of a recorded swing, drawn in the game's frame on the booted kernel, equals its
// golden picture; the frames moved the chains.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "chain_scene_mesh.h"
#include "game_chain_scene_program_program.h"
#include "kelprun/env.h"
#include "support/booted_drawing.h"
#include "support/booted_run.h"
#include "support/rgba_golden.h"
#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/gpu/png_writer.h"

namespace {

namespace aw = talvok::asset_writer;
namespace symbols = recompiled_game_chain_scene_program::symbols;
using kelprun::u32;
using kelprun::u8;
using chain_scene::float_bytes;
using chain_scene::strip_mesh;

constexpr u32 kWidth = 480, kHeight = 272;

aw::GmoBoneSpec bone_at(int parent, float x, float y) {
  aw::GmoBoneSpec bone;
  bone.parent = parent;
  bone.translation = aw::Vec3{x, y, parent < 0 ? 3.0f : 0.0f};  // the default view looks along +z
  return bone;
}

// A ribbon in the torso's frame along x at height y, half as wide as `half`: at each row x, the
// row's blend weight falls wholly on subset entry `bone`.
struct Row {
  float x;
  u32 bone;
};
aw::GmoPartSpec ribbon(u32 material, const std::vector<u32>& subset, float y, float half,
                       std::initializer_list<Row> rows) {
  const u32 weights = static_cast<u32>(subset.size());
  std::vector<float> v;
  for (const Row& row : rows) {
    for (float side : {-half, half}) {
      for (u32 w = 0; w < weights; ++w) v.push_back(w == row.bone ? 1.0f : 0.0f);
      v.insert(v.end(), {0, 0, -1, row.x, y + side, 0});
    }
  }
  aw::GmoPartSpec part;
  aw::GmoMeshSpec mesh = strip_mesh(material, static_cast<u32>(2 * rows.size()));
  mesh.blend_subset = subset;
  part.meshes = {mesh};
  part.arrays = {{(weights + 6) << 24 | (weights - 1) << 14 | 3u << 9 | 0x1E0, float_bytes(v)}};
  return part;
}

// Bones: 0 the torso, 1-3 the hair and 4-5 the skirt along x, 6-9 the capsules' ends, 10 the
// skin over the torso and both chains (its offsets undo each bone's rest place).
std::vector<u8> fighter_model() {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec torso = bone_at(-1, 0, 0);
  torso.draw_parts = {0};
  m.bones = {torso,
             bone_at(0, 0.35f, 0.45f), bone_at(1, 0.3f, 0), bone_at(2, 0.3f, 0),
             bone_at(0, 0.35f, -0.45f), bone_at(4, 0.3f, 0),
             bone_at(0, 0.5f, 0.25f), bone_at(0, 0.5f, -0.25f), bone_at(0, 0.85f, 0.1f), bone_at(0, 0.85f, -0.1f)};
  aw::GmoBoneSpec skin;
  skin.blend_bones = {0, 1, 2, 3, 4, 5};
  const float rest[6][2] = {{0, 0}, {0.35f, 0.45f}, {0.65f, 0.45f}, {0.95f, 0.45f}, {0.35f, -0.45f}, {0.65f, -0.45f}};
  for (const auto& p : rest) skin.blend_matrices.push_back({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p[0], -p[1], 0, 1});
  skin.draw_parts = {1, 2};
  m.bones.push_back(skin);
  std::vector<float> quad;
  for (float y : {-0.45f, 0.45f}) {
    for (float x : {-0.3f, 0.3f}) quad.insert(quad.end(), {0, 0, -1, x, y, 0});
  }
  aw::GmoPartSpec body;
  body.meshes = {strip_mesh(0, 4)};
  body.arrays = {{24u << 24 | 0x1E0, float_bytes(quad)}};
  m.parts = {body,
             ribbon(1, {0, 1, 2, 3}, 0.45f, 0.06f, {{0.25f, 0}, {0.5f, 1}, {0.8f, 2}, {1.1f, 3}, {1.3f, 3}}),
             ribbon(2, {0, 4, 5}, -0.45f, 0.1f, {{0.25f, 0}, {0.5f, 1}, {0.8f, 2}, {1.0f, 2}})};
  aw::GmoMaterialSpec grey, blue, red;
  grey.diffuse = aw::GmoColour{std::nullopt, 0xFFC0C0C0};
  blue.diffuse = aw::GmoColour{std::nullopt, 0xFFFF8040};
  red.diffuse = aw::GmoColour{std::nullopt, 0xFF2020FF};
  m.materials = {grey, blue, red};
  return aw::write_gmo_model(m);
}

struct SceneRun {
  std::vector<u32> rgba;  // 0xAABBGGRR with alpha 0xFF
  std::string stop;
};

SceneRun run_scene(u32 frames) {
  const std::vector<u8> file = fighter_model();
  SceneRun out;
  const auto install = [&](kelprun::Runtime& runtime) {
    runtime.memory.copy_in(symbols::sym_scene_file, file);
    runtime.memory.store32(symbols::sym_scene_file_size, static_cast<u32>(file.size()));
    runtime.memory.store32(symbols::sym_scene_frames, frames);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    out.rgba = test_support::read_frame_rgba(runtime, runtime.memory.load32(symbols::sym_guest_result));
  };
  const test_support::RecompiledRun run = test_support::run_booted_drawing(game_chain_scene_program_program(), install, 200000000, inspect);
  out.stop = run.stop_reason;
  return out;
}

std::filesystem::path golden_path() { return std::filesystem::path(TALVOK_CHAIN_GOLDENS) / "chain_swing.png"; }

TEST(ChainScene, NinetyFramesOfASwingEqualTheGoldenPicture) {
  const SceneRun swung = run_scene(90);
  ASSERT_EQ(swung.stop, test_support::kAllThreadsEnded);
  ASSERT_EQ(swung.rgba.size(), kWidth * kHeight);
  EXPECT_EQ(test_support::rgba_golden_difference(swung.rgba, kWidth, kHeight, golden_path(),
                                                 kelprun::env_value("TALVOK_WRITE_CHAIN_GOLDENS"), talvok::write_png_rgba),
            "");
  const SceneRun still = run_scene(0);
  ASSERT_EQ(still.stop, test_support::kAllThreadsEnded);
  EXPECT_NE(still.rgba, swung.rgba) << "the swing moved the torso and the chains";
}

}  // namespace
