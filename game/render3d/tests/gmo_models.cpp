/*
 * Builds GMO test data by hand: one function packs a 4x4 picture into GIM bytes, the other fills a
 * model spec with bones, parts, materials, textures and a motion. The pieces refer to each other
 * by index, so the order in which they enter their vectors is part of the data. The model embeds
 * the picture as its first texture. Nothing is shared or kept between calls.
 */
#include "gmo_models.h"

#include "talvok/asset_writer/gim_writer.h"

namespace gmo_test {

namespace aw = talvok::asset_writer;

std::vector<kelprun::u8> small_gim() {
  aw::GimPlane plane;
  plane.format = 0;
  plane.width = 4;
  plane.height = 4;
  std::vector<kelprun::u8> pixels(aw::gim_level_bytes(plane, 0));
  // Byte i holds i x 7 cut to 8 bits, so byte 3 is 21. The plane gives the byte count.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<kelprun::u8>(i * 7);
  plane.pixels = {pixels};
  return aw::write_gim({aw::GimPicture{plane, std::nullopt, {}}});
}

aw::GmoModelSpec full_model() {
  aw::GmoModelSpec m;
  m.bounding_box = std::array<float, 6>{-1, -2, -3, 4, 5, 6};
  m.vertex_offset = std::array<float, 6>{0.5f, 0.25f, -1, 2, 3, 4};
  m.uv_transform = aw::Vec4{0.125f, 0.5f, 2, 4};
  m.extra = std::vector<kelprun::u32>{8};
  // After the leading 8 come 8 x 3 words, 0x1000 to 0x1017; no two are alike, so a lost or moved
  // word shows.
  for (kelprun::u32 i = 0; i < 8 * 3; ++i) m.extra->push_back(0x1000 + i);

  aw::GmoBoneSpec root;
  root.name = "root";
  root.translation = aw::Vec3{1, 2, 3};
  root.angles_zyx = aw::Vec3{0.5f, -0.25f, 1.0f};
  root.scale = aw::Vec3{2, 2, 2};
  root.scale_kind = 2;
  root.draw_parts = {0, 1};
  root.pivot = aw::Vec3{0.1f, 0.2f, 0.3f};
  root.draw_late = 7;
  aw::GmoBoneSpec child;
  child.name = "child";
  // Parents are positions in m.bones: 0 is root, and last names 1, this bone.
  child.parent = 0;
  child.visibility = 0x5;
  child.angles_yxz = aw::Vec3{0.3f, 0.7f, -0.9f};
  child.morph_weights = {0.5f, 0.25f, 0.125f};
  child.blend_bones = {0, 1, 2};
  aw::Mat4 blend{};
  // Counts 1 to 16, while last's matrix counts 16 down to 1: a transposed copy of either compares
  // unequal.
  for (int i = 0; i < 16; ++i) blend[i] = static_cast<float>(i + 1);
  child.blend_matrices = {blend};
  child.scale = aw::Vec3{1, 0.5f, 0.25f};
  child.scale_kind = 3;
  aw::GmoBoneSpec last;
  last.name = "last";
  last.parent = 1;
  last.quaternion = aw::Vec4{0, 0, 0.6f, 0.8f};
  aw::Mat4 local{};
  for (int i = 0; i < 16; ++i) local[i] = static_cast<float>(16 - i);
  last.matrix = local;
  last.morph_index = 1.5f;
  m.bones = {root, child, last};

  aw::GmoPartSpec part;
  part.name = "body";
  // The top byte of each format matches the vertex size: 0x0C goes with 12 x 4 bytes, 0x10 with 16
  // x 3. Change them together.
  part.arrays = {{0x0C00011C, std::vector<kelprun::u8>(12 * 4, 0x11)}, {0x10000113, std::vector<kelprun::u8>(16 * 3, 0x22)}};
  aw::GmoMeshSpec mesh;
  mesh.material = 1;
  mesh.blend_subset = {2, 0};
  mesh.patch_divisions = std::array<float, 2>{4, 8};
  mesh.bounding_points = std::vector<aw::Vec3>(8, aw::Vec3{1, 1, 1});
  mesh.group_low = 0x1234;
  mesh.group_high = std::array<kelprun::u32, 2>{2, 4};
  mesh.overrides = {{3, 1}, {5, 0}};
  // Kind, array, primitive word, two counts, indices. Bit 0x100 makes a draw sequential from its
  // first index, so the spline gives one index for 4 x 4 points; the first draw lacks the bit and
  // lists all 3 x 1.
  mesh.draws = {{aw::kGmoDrawArrays, 0, 3, 3, 1, {0, 1, 2}},
                {aw::kGmoDrawSpline, 1, 0x100, 4, 4, {0}},
                {aw::kGmoDrawRectMesh, 0, 0x104, 2, 2, {0, 1, 2, 3}},
                {aw::kGmoDrawBezier, 1, 0x100, 4, 4, {0}}};
  aw::GmoMeshSpec plain;
  plain.draws = {{aw::kGmoDrawArrays, 0, 0x103, 3, 2, {0}}};
  part.meshes = {mesh, plain};
  aw::GmoPartSpec second;
  second.name = "second";
  second.arrays = {{0x08000002, std::vector<kelprun::u8>(8 * 2, 0x33)}};
  m.parts = {part, second};

  aw::GmoMaterialSpec base;
  base.diffuse = aw::GmoColour{aw::Vec4{1.0f, 0.5f, 0.25f, 1.0f}, 0};
  base.specular = aw::GmoColour{std::nullopt, 0x80402010};
  base.specular_power = 12.5f;
  base.emission = aw::GmoColour{std::nullopt, 0xFF000010};
  base.value_a = 0.75f;
  base.value_b = 3.0f;
  base.overrides = {{9, 1}};
  aw::GmoLayerSpec layer;
  layer.texture = 0;
  layer.preset = 0x82;
  layer.wrap = std::array<kelprun::u32, 2>{0, 1};
  layer.uv_transform = aw::Vec4{0.25f, 0.5f, 2, 2};
  layer.projection_mode = 2;
  aw::Mat4 projection{};
  for (int i = 0; i < 16; ++i) projection[i] = static_cast<float>(i) / 4;
  layer.projection_matrix = projection;
  aw::GmoLayerSpec gloss;
  gloss.preset = 0x83;
  gloss.blend = std::array<kelprun::u32, 3>{1, 2, 3};
  base.layers = {layer, gloss};
  aw::GmoMaterialSpec shiny;
  shiny.ambient = aw::GmoColour{std::nullopt, 0xFF112233};
  shiny.reflection = 0.5f;
  aw::GmoLayerSpec reflect;
  reflect.preset = 0x86;
  shiny.layers = {reflect};
  m.materials = {base, shiny};

  // The second texture has a name but no bytes, so both an embedded and a merely named picture
  // occur.
  m.textures = {{std::string("skin.gim"), small_gim()}, {std::string("elsewhere.gim"), {}}};

  aw::GmoMotionSpec motion;
  motion.frame_range = std::array<kelprun::u32, 2>{0, 60};
  motion.frame_rate = 30;
  motion.value = 0xABCD;
  motion.channels = {{1, 2, 3, 4}, {5, 6, 7, 8}};
  motion.curves = {{9, 9, 9, 9}};
  m.motions = {motion};
  return m;
}

}  // namespace gmo_test
