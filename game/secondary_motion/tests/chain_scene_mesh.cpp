/*
 * Builds the single-strip mesh descriptions and the raw vertex bytes that the chain scene's model
 * is put together from.
 */
#include "chain_scene_mesh.h"

#include <cstring>

namespace chain_scene {

namespace aw = talvok::asset_writer;

aw::GmoMeshSpec strip_mesh(kelprun::u32 material, kelprun::u32 vertices) {
  aw::GmoMeshSpec mesh;
  mesh.material = material;
  aw::GmoDrawSpec strip;
  strip.kind = aw::kGmoDrawArrays;
  strip.primitive = 0x104;
  strip.count_a = vertices;
  strip.count_b = 1;
  strip.indices = {0};
  mesh.draws = {strip};
  mesh.overrides = {{3, 0}};  // no face culling
  return mesh;
}

std::vector<kelprun::u8> float_bytes(const std::vector<float>& v) {
  std::vector<kelprun::u8> bytes(v.size() * 4);
  // Copies the floats as the host stores them, with no change of byte order.
  std::memcpy(bytes.data(), v.data(), bytes.size());
  return bytes;
}

}  // namespace chain_scene
