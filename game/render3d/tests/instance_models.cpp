/*
 * Builds a small model file in memory from lists of bone and part names. Bones, parts and one grey
 * material are filled into a single spec, which the writer turns into the file's bytes. Bone i
 * draws part i, and the parts share one quad shape and material 0.
 */
#include "instance_models.h"

#include <algorithm>
#include <cstring>

#include "talvok/asset_writer/gmo_model_builder.h"

namespace instance_test {

namespace aw = talvok::asset_writer;
using kelprun::u32;
using kelprun::u8;

namespace {

std::vector<u8> quad(float half) {
  std::vector<float> v;
  const float corners[4][2] = {{-half, -half}, {half, -half}, {-half, half}, {half, half}};
  // Six floats a vertex, the normal towards -z and then the position, which makes the 24 bytes in
  // the top byte of the array's format word below.
  for (const auto& c : corners) v.insert(v.end(), {0, 0, -1, c[0], c[1], 0});
  std::vector<u8> bytes(v.size() * 4);
  std::memcpy(bytes.data(), v.data(), bytes.size());
  return bytes;
}

}  // namespace

std::vector<u8> named_model(const std::vector<std::string>& bones, const std::vector<std::string>& parts, bool chain,
                            const std::vector<std::string>& culled) {
  aw::GmoModelSpec m;
  for (std::size_t i = 0; i < bones.size(); ++i) {
    aw::GmoBoneSpec bone;
    bone.name = bones[i];
    if (chain && i > 0) bone.parent = static_cast<u32>(i - 1);
    bone.translation = aw::Vec3{i == 0 ? 0.0f : 1.0f, 0, 0};
    // A part past the last bone is still written but listed by no bone, and a bone past the last
    // part draws nothing.
    if (i < parts.size()) bone.draw_parts = {static_cast<u32>(i)};
    m.bones.push_back(bone);
  }
  for (const std::string& name : parts) {
    aw::GmoPartSpec part;
    part.name = name;
    aw::GmoMeshSpec mesh;
    mesh.material = 0;
    aw::GmoDrawSpec strip;
    strip.kind = aw::kGmoDrawArrays;
    strip.primitive = 0x104;
    strip.count_a = 4;
    strip.count_b = 1;
    strip.indices = {0};
    mesh.draws = {strip};
    // Culling off, except where the model's own (on when loaded) is left to drop the part.
    if (std::find(culled.begin(), culled.end(), name) == culled.end()) mesh.overrides = {{3, 0}};
    part.meshes = {mesh};
    part.arrays = {{24u << 24 | 0x1E0, quad(0.4f)}};
    m.parts.push_back(part);
  }
  aw::GmoMaterialSpec grey;
  grey.diffuse = aw::GmoColour{std::nullopt, 0xFFC0C0C0};
  m.materials = {grey};
  return aw::write_gmo_model(m);
}

}  // namespace instance_test
