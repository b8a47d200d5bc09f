/*
 * Builds the common parts of the demo's models: raw vertex bytes, a mesh with a single draw, and
 * one material per colour.
 */
#include "mesh_parts.h"

#include <cstring>

namespace talvok::demo {

namespace {

constexpr kelprun::u32 kTriangles = 0x103;

}  // namespace

std::vector<kelprun::u8> float_bytes(const std::vector<float>& floats) {
  std::vector<kelprun::u8> bytes(floats.size() * 4);
  std::memcpy(bytes.data(), floats.data(), bytes.size());
  return bytes;
}

// The count is of vertices, not of floats or triangles: a box of six quads has 36.
aw::GmoMeshSpec triangle_mesh(kelprun::u32 material, kelprun::u32 array, kelprun::u32 vertices) {
  aw::GmoDrawSpec draw;
  draw.kind = aw::kGmoDrawArrays;
  draw.array = array;
  draw.primitive = kTriangles;
  draw.count_a = vertices;
  draw.count_b = 1;
  draw.indices = {0};
  aw::GmoMeshSpec mesh;
  mesh.material = material;
  mesh.draws = {draw};
  return mesh;
}

// Materials keep the order of the colours, so a mesh's material number is its colour's index.
// Diffuse and ambient are opaque black, which leaves the colour to emission alone.
std::vector<aw::GmoMaterialSpec> glow_materials(const std::vector<kelprun::u32>& colours) {
  std::vector<aw::GmoMaterialSpec> materials;
  for (kelprun::u32 colour : colours) {
    aw::GmoMaterialSpec material;
    material.diffuse = aw::GmoColour{std::nullopt, 0xFF000000};
    material.ambient = aw::GmoColour{std::nullopt, 0xFF000000};
    material.emission = aw::GmoColour{std::nullopt, colour};
    materials.push_back(material);
  }
  return materials;
}

}  // namespace talvok::demo
