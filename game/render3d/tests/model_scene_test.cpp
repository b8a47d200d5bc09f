// Model scenes drawn by the software rasterizer from the game's own frame: two bones with a
// lit quad each under the ambient colour and two directional lights; a rotation channel, two
// half channels, an update without channels (the rest frame byte for byte), the point light
// half faded in and a modulation colour; and, drawn with MdlDrawSimple, a chain with kind-2
// and kind-3 scales and a pivot, a bone drawn late over another at the same depth and a mesh
// hidden by its group; a two-bone skinned arm textured with a CLUT8 GIM; 0x82 and 0x85
// layers, automatic emission and reflection passes and a transparent diffuse. Each frame
// equals its golden PNG; flat faces match
// the lit colour computed here; compiled and video-memory geometry draw the rest frame; one
// and eight render threads draw the same bits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "game_model_scene_program_program.h"
#include "kelprun/env.h"
#include "kelprun/runtime.h"
#include "support/booted_drawing.h"
#include "support/booted_run.h"
#include "support/png_reader.h"
#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/gmo_model_builder.h"
#include "talvok/gpu/png_writer.h"

namespace {

namespace aw = talvok::asset_writer;
namespace symbols = recompiled_game_model_scene_program::symbols;
using kelprun::u16;
using kelprun::u32;
using kelprun::u8;

constexpr u32 kWidth = 480, kHeight = 272;

std::vector<u8> quad(float half) {
  std::vector<float> v;
  const float corners[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
  for (const auto& c : corners) v.insert(v.end(), {0, 0, -1, c[0], c[1], 0});  // facing the camera
  std::vector<u8> bytes(v.size() * 4);
  std::memcpy(bytes.data(), v.data(), bytes.size());
  return bytes;
}

std::vector<u8> scene_model() {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec body, arm;
  body.translation = aw::Vec3{-0.5f, 0, 3};  // the default view looks along +z from z = -2
  body.draw_parts = {0};
  arm.parent = 0;
  arm.translation = aw::Vec3{1.5f, 0, 0};
  arm.draw_parts = {1};
  m.bones = {body, arm};
  for (u32 p = 0; p < 2; ++p) {
    aw::GmoPartSpec part;
    aw::GmoMeshSpec mesh;
    mesh.material = p;
    aw::GmoDrawSpec strip;
    strip.kind = aw::kGmoDrawArrays;
    strip.primitive = 0x104;
    strip.count_a = 4;
    strip.count_b = 1;
    strip.indices = {0};
    mesh.draws = {strip};
    mesh.overrides = {{3, 0}};  // no face culling
    part.meshes = {mesh};
    part.arrays = {{24u << 24 | 0x1E0, quad(p == 0 ? 0.8f : 0.5f)}};
    m.parts.push_back(part);
  }
  aw::GmoMaterialSpec grey, blue;
  grey.diffuse = aw::GmoColour{std::nullopt, 0xFFC0C0C0};
  blue.diffuse = aw::GmoColour{std::nullopt, 0xFFFF8040};
  m.materials = {grey, blue};
  return aw::write_gmo_model(m);
}

aw::GmoMeshSpec quad_mesh(u32 material) {
  aw::GmoMeshSpec mesh;
  mesh.material = material;
  aw::GmoDrawSpec strip;
  strip.kind = aw::kGmoDrawArrays;
  strip.primitive = 0x104;
  strip.count_a = 4;
  strip.count_b = 1;
  strip.indices = {0};
  mesh.draws = {strip};
  mesh.overrides = {{3, 0}};
  return mesh;
}

// Three bones in a chain: a kind-2 scale with a pivot, then a kind-3 scale; a fourth bone
// drawn late over the root's quad at the same depth; a mesh of the root hidden by its group.
std::vector<u8> chain_model() {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root, middle, tip, late;
  root.translation = aw::Vec3{0.8f, 0, 3};
  root.draw_parts = {0};
  middle.parent = 1;
  middle.translation = aw::Vec3{-1.0f, 0.3f, 0};
  middle.scale = aw::Vec3{1.5f, 0.75f, 1};
  middle.scale_kind = 2;
  middle.pivot = aw::Vec3{0.2f, 0.2f, 0};
  middle.quaternion = aw::Vec4{0, 0, 0.19509032f, 0.98078528f};
  middle.draw_parts = {1};
  tip.parent = 2;
  tip.translation = aw::Vec3{-0.9f, 0, 0};
  tip.scale = aw::Vec3{0.5f, 2, 1};
  tip.scale_kind = 3;
  tip.draw_parts = {1};
  late.translation = aw::Vec3{0.8f, -0.3f, 3};
  late.draw_parts = {2};
  late.draw_late = 1;
  m.bones = {late, root, middle, tip};
  aw::GmoPartSpec body, limb, patch;
  aw::GmoMeshSpec hidden = quad_mesh(1);
  hidden.group_low = 0x2;  // not in the model's group mask 0x00010001
  body.meshes = {quad_mesh(0), hidden};
  body.arrays = {{24u << 24 | 0x1E0, quad(0.6f)}};
  limb.meshes = {quad_mesh(1)};
  limb.arrays = {{24u << 24 | 0x1E0, quad(0.3f)}};
  patch.meshes = {quad_mesh(2)};
  patch.arrays = {{24u << 24 | 0x1E0, quad(0.25f)}};
  m.parts = {body, limb, patch};
  aw::GmoMaterialSpec grey, blue, red;
  grey.diffuse = aw::GmoColour{std::nullopt, 0xFFC0C0C0};
  blue.diffuse = aw::GmoColour{std::nullopt, 0xFFFF8040};
  red.diffuse = aw::GmoColour{std::nullopt, 0xFF2020FF};
  m.materials = {grey, blue, red};
  return aw::write_gmo_model(m);
}

// An 8 x 8 CLUT8 checker of two colours.
std::vector<u8> checker_gim() {
  aw::GimPlane image;
  image.format = 5;
  image.width = 8;
  image.height = 8;
  std::vector<u8> texels(aw::gim_level_bytes(image, 0));
  const u32 pitch = static_cast<u32>(texels.size()) / 8;  // rows are padded to 16 bytes
  for (u32 y = 0; y < 8; ++y) {
    for (u32 x = 0; x < 8; ++x) texels[y * pitch + x] = static_cast<u8>(((x / 2 + y / 2) & 1) != 0 ? 1 : 0);
  }
  image.pixels = {texels};
  aw::GimPlane palette;
  palette.format = 3;
  palette.width = 16;
  std::vector<u8> colours(aw::gim_level_bytes(palette, 0), 0);
  const u32 entries[2] = {0xFFFFFFFF, 0xFF2060E0};
  std::memcpy(colours.data(), entries, sizeof entries);
  palette.pixels = {colours};
  return aw::write_gim({aw::GimPicture{image, palette, {}}});
}

// Two bones of an arm and a skin over both: a strip of three rows, the bottom row on the
// shoulder, the top on the elbow, the middle half on each; textured with the checker.
std::vector<u8> skinned_model() {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec shoulder, elbow, skin;
  shoulder.translation = aw::Vec3{0, -0.8f, 3};
  elbow.parent = 0;
  elbow.translation = aw::Vec3{0, 1, 0};
  elbow.quaternion = aw::Vec4{0, 0, 0.25881905f, 0.96592583f};  // 30 degrees about z
  skin.blend_bones = {0, 1};
  aw::Mat4 unbind = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
  skin.blend_matrices = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, unbind};
  skin.draw_parts = {0};
  m.bones = {shoulder, elbow, skin};
  // Weights (2 floats), uv, normal, position: 40 bytes a vertex.
  std::vector<float> v;
  const float rows[3][2] = {{0, 1}, {1, 0.5f}, {2, 0}};  // y, weight of the shoulder
  for (const auto& row : rows) {
    for (float x : {-0.3f, 0.3f}) {
      v.insert(v.end(), {row[1], 1 - row[1], x > 0 ? 1.0f : 0.0f, row[0] / 2, 0, 0, -1, x, row[0], 0});
    }
  }
  std::vector<u8> bytes(v.size() * 4);
  std::memcpy(bytes.data(), v.data(), bytes.size());
  aw::GmoPartSpec part;
  aw::GmoMeshSpec mesh = quad_mesh(0);
  mesh.blend_subset = {0, 1};
  mesh.draws[0].count_a = 6;
  part.meshes = {mesh};
  part.arrays = {{40u << 24 | 1u << 14 | 3u << 9 | 0x1E0 | 3u, bytes}};
  m.parts = {part};
  aw::GmoMaterialSpec material;
  material.diffuse = aw::GmoColour{std::nullopt, 0xFFFFFFFF};
  aw::GmoLayerSpec layer;
  layer.texture = 0;
  material.layers = {layer};
  m.materials = {material};
  m.textures = {{std::string("checker.gim"), checker_gim()}};
  return aw::write_gmo_model(m);
}

// Three quads side by side: a diffuse pass with a 0x85 layer over it (0x82 and 0x85 layers);
// automatic emission and reflection passes; a transparent diffuse without layers (nothing).
std::vector<u8> passes_model() {
  aw::GmoModelSpec m;
  for (u32 i = 0; i < 3; ++i) {
    aw::GmoBoneSpec bone;
    bone.translation = aw::Vec3{1.2f - 1.2f * static_cast<float>(i), 0, 3};
    bone.draw_parts = {i};
    m.bones.push_back(bone);
    aw::GmoPartSpec part;
    part.meshes = {quad_mesh(i)};
    part.arrays = {{24u << 24 | 0x1E0, quad(0.5f)}};
    m.parts.push_back(part);
  }
  aw::GmoMaterialSpec layered, automatic, transparent;
  layered.diffuse = aw::GmoColour{std::nullopt, 0xFF806040};
  layered.ambient = aw::GmoColour{std::nullopt, 0xFF101030};
  aw::GmoLayerSpec base, ambient;
  base.preset = 0x82;
  ambient.preset = 0x85;
  layered.layers = {base, ambient};
  automatic.diffuse = aw::GmoColour{std::nullopt, 0xFF404040};
  automatic.emission = aw::GmoColour{std::nullopt, 0xFF002060};
  automatic.reflection = 0.5f;
  transparent.diffuse = aw::GmoColour{std::nullopt, 0x00FFFFFF};
  m.materials = {layered, automatic, transparent};
  return aw::write_gmo_model(m);
}

struct Frame {
  std::vector<u32> rgba;  // 0xAABBGGRR, alpha 0xFF
};

constexpr u32 kPlainDraw = 8, kSkinned = 9, kPasses = 10;

Frame draw(u32 scene, int threads) {
  const std::vector<u8> file = scene == kPlainDraw ? chain_model()
                               : scene == kSkinned ? skinned_model()
                               : scene == kPasses  ? passes_model()
                                                   : scene_model();
  Frame out;
  const auto install = [&](kelprun::Runtime& runtime) {
    runtime.memory.copy_in(symbols::sym_scene_file, file);
    runtime.memory.store32(symbols::sym_scene_file_size, static_cast<u32>(file.size()));
    runtime.memory.store32(symbols::sym_scene_case, scene);
  };
  const auto inspect = [&](kelprun::Runtime& runtime) {
    out.rgba = test_support::read_frame_rgba(runtime, runtime.memory.load32(symbols::sym_guest_result));
  };
  const test_support::RecompiledRun run =
      test_support::run_booted_drawing(game_model_scene_program_program(), install, 40000000, inspect,
                                       {{"TALVOK_RENDER_THREADS", std::to_string(threads)}});
  EXPECT_EQ(run.stop_reason, test_support::kAllThreadsEnded);
  return out;
}

const char* const kNames[] = {"rest", "rotation", "half_channels", "no_channel", "point_fade",
                              "tint", "compiled", "video", "chain_plain_draw", "skinned_arm", "passes"};
constexpr u32 kGoldenScenes[] = {0, 1, 2, 3, 4, 5, kPlainDraw, kSkinned, kPasses};

std::filesystem::path golden_path(u32 scene) {
  return std::filesystem::path(TALVOK_MODEL_GOLDENS) / (std::string("model_") + kNames[scene] + ".png");
}

u32 at(const Frame& f, u32 x, u32 y) { return f.rgba[y * kWidth + x]; }

// A flat face's lit colour: ambient (40, 40, 40), light 1 (160, 160, 160) head on and light
// 2 (0, 60, 120) at n.L = 0.8, times the material colour, within one step of the 5-bit
// frame buffer.
void expect_lit(u32 pixel, u32 material) {
  const double light[3] = {40 + 160, 40 + 160 + 60 * 0.8, 40 + 160 + 120 * 0.8};
  for (int c = 0; c < 3; ++c) {
    const double want = std::min(255.0, ((material >> (8 * c)) & 0xFF) * light[c] / 255.0);
    const int got5 = static_cast<int>((pixel >> (8 * c)) & 0xFF) >> 3;
    EXPECT_LE(std::abs(got5 - static_cast<int>(want / 8.0)), 1) << "channel " << c << " of " << std::hex << pixel;
  }
}

TEST(ModelScene, FramesEqualTheirGoldens) {
  const std::optional<std::string_view> write_to = kelprun::env_value("TALVOK_WRITE_MODEL_GOLDENS");
  std::vector<Frame> frames;
  for (u32 scene : kGoldenScenes) {
    SCOPED_TRACE(kNames[scene]);
    frames.push_back(draw(scene, 1));
    const Frame& f = frames.back();
    ASSERT_EQ(f.rgba.size(), kWidth * kHeight);
    if (write_to) {
      ASSERT_TRUE(talvok::write_png_rgba(std::filesystem::path(*write_to) / golden_path(scene).filename(),
                                         {reinterpret_cast<const u8*>(f.rgba.data()), f.rgba.size() * 4},
                                         kWidth, kHeight));
      continue;
    }
    const auto golden = test_support::read_png_rgba(golden_path(scene));
    ASSERT_TRUE(golden.has_value()) << golden_path(scene);
    ASSERT_EQ(golden->pixels.size(), f.rgba.size() * 4);
    EXPECT_EQ(std::memcmp(golden->pixels.data(), f.rgba.data(), golden->pixels.size()), 0);
  }
  EXPECT_EQ(frames[3].rgba, frames[0].rgba) << "an update without channels is the rest pose";
  expect_lit(at(frames[0], 284, 166), 0xC0C0C0);  // the body's centre
  expect_lit(at(frames[0], 152, 166), 0xFF8040);  // the arm's centre
}

TEST(ModelScene, CompiledAndVideoMemoryGeometryDrawTheRestFrame) {
  const Frame rest = draw(0, 1);
  EXPECT_EQ(draw(6, 1).rgba, rest.rgba) << "compiled mesh lists";
  EXPECT_EQ(draw(7, 1).rgba, rest.rgba) << "video-memory vertices";
}

TEST(ModelScene, EightRenderThreadsDrawTheSameBits) {
  for (u32 scene : {0u, 1u, 4u}) EXPECT_EQ(draw(scene, 8).rgba, draw(scene, 1).rgba) << kNames[scene];
}

}  // namespace
