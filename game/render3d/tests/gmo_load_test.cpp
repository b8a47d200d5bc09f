// Writer-made models loaded by the guest: every field loading fills, against the builder's
// input and the loading rules.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "gmo_guest.h"
#include "gmo_models.h"

namespace gmo_test {
namespace {

namespace aw = talvok::asset_writer;

// Angles as a quaternion by the two orders' formulas.
std::array<float, 4> quaternion(const aw::Vec3& a, bool yxz) {
  const float cx = std::cos(a[0] / 2), sx = std::sin(a[0] / 2), cy = std::cos(a[1] / 2), sy = std::sin(a[1] / 2);
  const float cz = std::cos(a[2] / 2), sz = std::sin(a[2] / 2);
  // The results are in x, y, z, w order, and the two orders differ only in the sign of the second
  // term of x and y. Both terms contain sz, so with a third angle of 0 the formulas agree: only
  // input with a nonzero third angle and another nonzero one can tell the orders apart.
  if (yxz) {
    return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz, cx * cy * cz + sx * sy * sz};
  }
  return {sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz, cx * cy * cz + sx * sy * sz};
}

std::array<float, 16> identity() {
  std::array<float, 16> m{};
  // Steps of 5 hit entries 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix.
  for (int i = 0; i < 16; i += 5) m[i] = 1;
  return m;
}

// N is deduced from got alone, because a braced list takes no part in deduction; that lets callers
// write {1, 1, 1} for want. A failure is reported at the line inside this helper, so what and the
// index have to identify the field.
template <std::size_t N>
void expect_near(const std::array<float, N>& got, const std::array<float, N>& want, const char* what) {
  for (std::size_t i = 0; i < N; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " [" << i << "]";
}

// GoogleTest builds a new fixture for each test, and with it a newly set-up guest, so a test may
// end with its model still loaded.
class GmoLoadTest : public ::testing::Test {
 protected:
  GmoGuest guest;
  // Two reads: index 1 takes the word at array + 4, then copies the record at that address. The
  // index is not checked against the array's count.
  template <typename T>
  T element(u32 array, int index) {
    return guest.record<T>(guest.word(array + 4 * index));
  }
};

TEST_F(GmoLoadTest, HostMirrorsMatchTheGuestRecords) {
  // The order must be that of the guest's kind numbers: kind 2 is Part and kind 3 is Mesh. Equal
  // sizes reveal a missing or extra member, but not two members of the same size that have changed
  // places.
  const u32 sizes[] = {sizeof(Model), sizeof(Bone), sizeof(Part), sizeof(Mesh),
                       sizeof(Material), sizeof(Layer), sizeof(Texture), sizeof(Motion)};
  for (u32 kind = 0; kind < 8; ++kind) EXPECT_EQ(guest.record_size(kind), sizes[kind]) << kind;
}

TEST_F(GmoLoadTest, ModelFieldsAndDefaults) {
  const aw::GmoModelSpec spec = full_model();
  const u32 address = guest.load(aw::write_gmo_model(spec));
  ASSERT_NE(address, 0u);
  const Model m = guest.record<Model>(address);
  EXPECT_EQ(m.refs, 1);
  EXPECT_EQ(m.flags, 7u);
  EXPECT_EQ(m.bone_count, 3);
  EXPECT_EQ(m.part_count, 2);
  EXPECT_EQ(m.material_count, 2);
  EXPECT_EQ(m.texture_count, 2);
  EXPECT_EQ(m.motion_count, 1);
  EXPECT_EQ(m.motion_index, -1);
  EXPECT_EQ(m.motion_frame, -1.0f);
  EXPECT_EQ(m.state_bits, 0xFCFFu);
  EXPECT_EQ(m.lock_mask, 0u);
  EXPECT_EQ(m.group_state_mask, 0xFFFFFFFFu);
  EXPECT_EQ(m.draw_options, 0xFFu);
  EXPECT_EQ(m.mesh_group_mask, 0x00010001u);
  EXPECT_EQ(m.colour, 0xFFFFFFFFu);
  EXPECT_EQ(m.patch_factor, 1.0f);
  expect_near(m.root, identity(), "root");
  expect_near(m.bounds_min, {-1, -2, -3}, "min");
  expect_near(m.bounds_max, {4, 5, 6}, "max");
  // One matrix holds both parts of the offset: factors 2, 3 and 4 on the diagonal, the translation
  // in entries 12 to 14, and entry 15 still 1.
  std::array<float, 16> offset = identity();
  offset[0] = 2, offset[5] = 3, offset[10] = 4, offset[12] = 0.5f, offset[13] = 0.25f, offset[14] = -1;
  expect_near(m.vertex_offset, offset, "vertex offset");
  expect_near(m.uv, *spec.uv_transform, "uv");
  // The builder's extra data is counted in words and the record's in bytes. This has to be an
  // ASSERT, since the memcpy below reads extra_bytes from the builder's vector and a larger count
  // would run past its end.
  ASSERT_EQ(m.extra_bytes, 4 * spec.extra->size());
  std::vector<u8> want(m.extra_bytes);
  std::memcpy(want.data(), spec.extra->data(), want.size());
  EXPECT_EQ(guest.read(m.extra, m.extra_bytes), want);
}

TEST_F(GmoLoadTest, BonesAsTheBuilderGaveThem) {
  const aw::GmoModelSpec spec = full_model();
  const Model m = guest.record<Model>(guest.load(aw::write_gmo_model(spec)));
  const Bone root = element<Bone>(m.bones, 0);
  EXPECT_EQ(root.flags, 0x40000000u | 1 | 2 | 8 | 0x80);
  EXPECT_EQ(root.parent, -1);
  EXPECT_EQ(root.visibility, 0xFFFFFFFFu);  // draws parts, no visibility chunk
  ASSERT_EQ(root.draw_part_count, 2);
  // The list holds part numbers, not addresses; the second entry is at byte 4.
  EXPECT_EQ(guest.word(root.draw_parts + 4), 1u);
  EXPECT_EQ(root.draw_late, 7u);
  EXPECT_EQ(root.colour, 0xFFFFFFFFu);
  expect_near(root.translation, *spec.bones[0].translation, "translation");
  expect_near(root.rotation, quaternion(*spec.bones[0].angles_zyx, false), "zyx");
  expect_near(root.scale, *spec.bones[0].scale, "scale");
  expect_near(root.pivot, *spec.bones[0].pivot, "pivot");
  expect_near(root.pending_scale, {1, 1, 1}, "pending scale");
  // Stops the test before a record would be read from address 0.
  ASSERT_NE(root.rest, 0u);
  const Bone rest = guest.record<Bone>(root.rest);
  expect_near(rest.rotation, root.rotation, "rest rotation");
  EXPECT_EQ(rest.flags, root.flags);

  const Bone child = element<Bone>(m.bones, 1);
  EXPECT_EQ(child.flags, 0x40000000u | 2 | 0x10 | 0x100 | 0x400 | 0x800);
  EXPECT_EQ(child.parent, 0);
  EXPECT_EQ(child.visibility, 5u);
  expect_near(child.rotation, quaternion(*spec.bones[1].angles_yxz, true), "yxz");
  ASSERT_EQ(child.morph_count, 3);
  std::array<float, 3> weights;
  std::memcpy(weights.data(), guest.read(child.morph_weights, 12).data(), 12);
  expect_near(weights, {0.5f, 0.25f, 0.125f}, "morph");
  ASSERT_EQ(child.blend_bone_count, 3);
  EXPECT_EQ(guest.word(child.blend_bones + 8), 2u);
  ASSERT_EQ(child.blend_matrix_count, 3);
  // There are as many matrices as blend bones, 64 bytes apart. Only matrix 0 is compared with the
  // builder's; matrices 1 and 2 must be the identity.
  for (int i = 0; i < 3; ++i) {
    std::array<float, 16> matrix;
    std::memcpy(matrix.data(), guest.read(child.blend_matrices + 64 * i, 64).data(), 64);
    expect_near(matrix, i == 0 ? spec.bones[1].blend_matrices[0] : identity(), "blend matrix");
  }

  const Bone last = element<Bone>(m.bones, 2);
  EXPECT_EQ(last.flags, 0x40000000u | 2 | 0x40 | 0x200);
  EXPECT_EQ(last.visibility, 0u);  // no parts, no visibility chunk
  EXPECT_EQ(last.morph_index, 1.5f);
  expect_near(last.rotation, *spec.bones[2].quaternion, "quaternion");
  expect_near(last.local, *spec.bones[2].matrix, "local");
}

TEST_F(GmoLoadTest, PartsMeshesAndArraysLiveInTheCopy) {
  const aw::GmoModelSpec spec = full_model();
  const std::vector<u8> file = aw::write_gmo_model(spec);
  const Model m = guest.record<Model>(guest.load(file));
  const Part part = element<Part>(m.parts, 0);
  EXPECT_EQ(part.refs, 1);
  EXPECT_EQ(part.video, 0u);
  // In the copied chunk the low half of the first word is a count of sharers, so it can't be read
  // as a chunk type here.
  EXPECT_EQ(guest.word(part.chunk) & 0xFFFF, 1u);  // the copy's sharers
  const u32 part_size = guest.word(part.chunk + 4);
  ASSERT_EQ(part.array_count, 2);
  ASSERT_EQ(part.mesh_count, 2);
  for (int i = 0; i < 2; ++i) {
    const u32 array = guest.word(part.arrays + 4 * i);
    // The array must lie between the start of the part's own chunk and its end, taken from the
    // size word at byte 4. An address in the input area would fail this.
    EXPECT_GT(array, part.chunk);
    EXPECT_LT(array, part.chunk + part_size);
    // The high half of a chunk's first word is the distance from its start to its data: a high
    // half of 0x10 puts the data 16 bytes in.
    const u32 data = array + (guest.word(array) >> 16);
    EXPECT_EQ(guest.word(data), spec.parts[0].arrays[i].format);
  }
  const Mesh mesh = element<Mesh>(part.meshes, 0);
  EXPECT_GT(mesh.chunk, part.chunk);
  EXPECT_LT(mesh.chunk, part.chunk + part_size);
  EXPECT_EQ(mesh.material, 1);
  ASSERT_EQ(mesh.subset_count, 2);
  EXPECT_EQ(guest.word(mesh.subset), 2u);
  EXPECT_EQ(mesh.flags, 1u);
  expect_near(mesh.divisions, {4, 8}, "divisions");
  EXPECT_EQ(mesh.bounds_count, 8);
  EXPECT_EQ(guest.word(mesh.bounds), 8u);
  EXPECT_EQ(mesh.group_mask, 0x001C1234u);
  // Mask 0x28 covers bits 3 and 5, and the state below has bit 3 on and bit 5 off.
  EXPECT_EQ(mesh.lock_mask, 0x28u);
  EXPECT_EQ(mesh.state_bits, 0x8u);
  EXPECT_EQ(mesh.list, 0u);
  const Mesh plain = element<Mesh>(part.meshes, 1);
  EXPECT_EQ(plain.material, -1);
  EXPECT_EQ(plain.group_mask, 0xFFFF0001u);
  EXPECT_EQ(plain.flags, 0u);
  expect_near(plain.divisions, {16, 16}, "default divisions");
  EXPECT_EQ(plain.bounds, 0u);
  EXPECT_EQ(element<Part>(m.parts, 1).array_count, 1);
}

TEST_F(GmoLoadTest, MaterialsLayersAndPasses) {
  const Model m = guest.record<Model>(guest.load(aw::write_gmo_model(full_model())));
  const Material base = element<Material>(m.materials, 0);
  EXPECT_EQ(base.flags, 0x1u | 0x2 | 0x40000);
  // Truncation matters to the expected bytes: 0.5 gives 127.5 and so 0x7F, 0.25 gives 63.75 and so
  // 0x3F, where rounding would give 0x80 and 0x40.
  EXPECT_EQ(base.colours[1], 0xFF3F7FFFu);  // floats scaled by 255, truncated
  EXPECT_EQ(base.colours[2], 0x80402010u);  // packed
  EXPECT_EQ(base.colours[4], base.colours[1]);  // no ambient: the diffuse
  EXPECT_EQ(base.colours[3], 0xFF000010u);
  EXPECT_EQ(base.colours[5], 0x00FFFFFFu);
  EXPECT_EQ(base.specular_power, 12.5f);
  EXPECT_EQ(base.value_a, 0.75f);
  EXPECT_EQ(base.value_b, 3.0f);
  EXPECT_EQ(base.lock_mask, 0x200u);
  EXPECT_EQ(base.state_bits, 0x200u);
  EXPECT_NE(base.rest, 0u);
  ASSERT_EQ(base.layer_count, 2);
  // Read with record() and not element(), because the material holds the layer addresses itself.
  const Layer first = guest.record<Layer>(base.layers[0]);
  EXPECT_EQ(first.refs, 2);  // shared with the material's rest copy
  EXPECT_EQ(first.texture, 0);
  EXPECT_EQ(first.preset, 0x82u);
  EXPECT_EQ(first.diffuse_source, 1u);
  EXPECT_EQ(first.ambient_source, 4u);
  EXPECT_EQ(first.specular_source, 0u);  // a 0x83 layer exists
  EXPECT_EQ(first.lock_mask, 0xC000u);
  EXPECT_EQ(first.state_bits, 0x4000u);
  EXPECT_EQ(first.flags, 1u);
  expect_near(first.uv, {0.25f, 0.5f, 2, 2}, "layer uv");
  EXPECT_EQ(first.projection_mode, 2u);
  ASSERT_NE(first.projection, 0u);
  // Entry 8 of the float matrix. word() returns raw bits, so the expected float is turned into its
  // bits too.
  EXPECT_EQ(guest.word(first.projection + 4 * 8), std::bit_cast<u32>(2.0f));
  const Layer gloss = guest.record<Layer>(base.layers[1]);
  EXPECT_EQ(gloss.texture, -1);
  EXPECT_EQ((std::array<u32, 3>{gloss.equation, gloss.source, gloss.destination}), (std::array<u32, 3>{1, 2, 3}));
  EXPECT_EQ(gloss.specular_source, 2u);
  EXPECT_EQ(gloss.lock_mask, 0x400000u);

  const Material shiny = element<Material>(m.materials, 1);
  EXPECT_EQ(shiny.flags, 0x80000000u | 0x10 | 0x10000);
  EXPECT_EQ(shiny.colours[4], 0xFF112233u);
  EXPECT_EQ(shiny.colours[5], 0x7FFFFFFFu);
  ASSERT_EQ(shiny.layer_count, 1);
  const Layer reflect = guest.record<Layer>(shiny.layers[0]);
  // Compared as one array so that a failure prints the eight values together.
  EXPECT_EQ((std::array<u32, 8>{reflect.diffuse_source, reflect.ambient_source, reflect.specular_source,
                                reflect.equation, reflect.source, reflect.destination, reflect.lock_mask,
                                reflect.state_bits}),
            (std::array<u32, 8>{0, 5, 0, 0, 6, 7, 0x1000001, 0x1000000}));
}

TEST_F(GmoLoadTest, TexturesAndMotions) {
  const Model m = guest.record<Model>(guest.load(aw::write_gmo_model(full_model())));
  EXPECT_NE(element<Texture>(m.textures, 0).image, 0u);
  EXPECT_EQ(element<Texture>(m.textures, 1).image, 0u);  // a name only, no lookup installed
  // Slot 3 is the first after the model's three, and its single block agrees with only texture 0
  // having an image.
  EXPECT_EQ(guest.slot_blocks(3), 1);  // the image object
  const Motion motion = element<Motion>(m.motions, 0);
  EXPECT_EQ(guest.word(motion.chunk) & 0xFFFF, 1u);
  EXPECT_EQ(motion.frame_range, (std::array<u32, 2>{0, 60}));
  EXPECT_EQ(motion.frame_rate, 30u);
  EXPECT_EQ(motion.value, 0xABCDu);
  ASSERT_EQ(motion.channel_count, 2);
  ASSERT_EQ(motion.curve_count, 1);
  const u32 second = guest.word(motion.channels + 4);
  // The chunk's own bytes begin 8 past its address, after the header.
  EXPECT_EQ(guest.read(second + 8, 4), (std::vector<u8>{5, 6, 7, 8}));
  EXPECT_EQ(guest.read(guest.word(motion.curves) + 8, 4), (std::vector<u8>{9, 9, 9, 9}));
}

TEST_F(GmoLoadTest, ReleaseGivesEveryBlockBack) {
  // The heap may already be in use after setup, so the end is compared with this figure and not
  // with 0.
  const u32 before = guest.heap_used();
  const u32 model = guest.load(aw::write_gmo_model(full_model()));
  ASSERT_NE(model, 0u);
  // Without this, a load that took no heap memory would let the final comparison pass without
  // testing release.
  EXPECT_GT(guest.heap_used(), before);
  guest.release(model);
  for (u32 slot = 0; slot < GmoGuest::kSlots; ++slot) EXPECT_EQ(guest.slot_blocks(slot), 0) << slot;
  EXPECT_EQ(guest.heap_used(), before);
  // Returns nothing: a failed check can reach the test only as a stopped guest, which call() turns
  // into an exception.
  guest.heap_check();
}

}  // namespace
}  // namespace gmo_test
