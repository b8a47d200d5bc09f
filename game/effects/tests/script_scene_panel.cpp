#include "script_scene_panel.h"

#include <cstring>

#include "talvok/asset_writer/gim_writer.h"
#include "talvok/asset_writer/gmo_model_builder.h"

namespace effect_test {

namespace aw = talvok::asset_writer;
using kelprun::u32;
using kelprun::u8;

namespace {

constexpr u32 kSide = 8, kTile = 4;

// 8 x 8 RGBA texels in 2 x 2 tiles: white and blue, the top-left tile red.
std::vector<u8> checker_gim() {
  aw::GimPlane plane;
  plane.format = 3;
  plane.width = plane.height = kSide;
  std::vector<u8> texels;
  for (u32 y = 0; y < kSide; ++y) {
    for (u32 x = 0; x < kSide; ++x) {
      const u32 tx = x / kTile, ty = y / kTile;
      const u32 rgba = tx == 0 && ty == 0 ? 0xFF2020E0u : ((tx + ty) & 1) != 0 ? 0xFFE06020u : 0xFFFFFFFFu;
      for (int k = 0; k < 4; ++k) texels.push_back(static_cast<u8>(rgba >> (8 * k)));
    }
  }
  plane.pixels = {texels};
  return aw::write_gim({{plane, std::nullopt, {}}});
}

// A square of side 1 centred at (x, 0) facing -z, where the camera is (+x on the picture's
// left): texture coordinates 0-1 from its top left corner as seen.
aw::GmoPartSpec square(float x, u32 material) {
  std::vector<float> v;
  const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  for (const auto& c : corners) v.insert(v.end(), {0.5f - c[0], 0.5f - c[1], 0, 0, -1, x + c[0], c[1], 0});
  std::vector<u8> bytes(v.size() * 4);
  std::memcpy(bytes.data(), v.data(), bytes.size());
  aw::GmoMeshSpec mesh;
  mesh.material = material;
  mesh.draws = {{aw::kGmoDrawArrays, 0, 0x104, 4, 1, {0}}};
  mesh.overrides = {{3, 0}};
  aw::GmoPartSpec part;
  part.meshes = {mesh};
  part.arrays = {{32u << 24 | 0x1E0 | 3u, bytes}};
  return part;
}

}  // namespace

std::vector<u8> panel_model() {
  aw::GmoModelSpec m;
  aw::GmoBoneSpec root;
  root.name = "Y";
  root.draw_parts = {0, 1};
  m.bones = {root};
  m.parts = {square(-0.6f, 0), square(0.6f, 1)};
  aw::GmoMaterialSpec plain, textured;
  plain.diffuse = textured.diffuse = aw::GmoColour{std::nullopt, 0xFFFFFFFF};
  aw::GmoLayerSpec layer;
  layer.texture = 0;
  textured.layers = {layer};
  m.materials = {plain, textured};
  m.textures = {{std::string("checker.gim"), checker_gim()}};
  return aw::write_gmo_model(m);
}

}  // namespace effect_test
