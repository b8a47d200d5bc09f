// The loader's edge cases and malformed files made by the writer's raw mode: each is refused
// or bounded, and every block taken is given back.
#include <gtest/gtest.h>

#include <bit>

#include "gmo_guest.h"
#include "gmo_models.h"

namespace gmo_test {
namespace {

namespace aw = talvok::asset_writer;

aw::GmoChunk model_of(std::vector<aw::GmoChunk> children) {
  aw::GmoChunk model;
  model.type = 0x03;
  model.name = "model";
  model.children = std::move(children);
  return model;
}

std::vector<u8> file_of(std::vector<aw::GmoChunk> model_children) {
  aw::GmoChunk root;
  root.type = 0x02;
  root.children = {model_of(std::move(model_children))};
  return aw::write_gmo(root);
}

aw::GmoChunk long_chunk(u16 type, std::vector<aw::GmoChunk> children) {
  aw::GmoChunk chunk;
  chunk.type = type;
  chunk.name = "x";
  chunk.children = std::move(children);
  return chunk;
}

class GmoFaultTest : public ::testing::Test {
 protected:
  GmoGuest guest;
  u32 baseline = guest.heap_used();

  // Releases the model (0: refused) and checks that nothing is left behind.
  void expect_all_given_back(u32 model) {
    if (model != 0) guest.release(model);
    for (u32 slot = 0; slot < GmoGuest::kSlots; ++slot) EXPECT_EQ(guest.slot_blocks(slot), 0) << "slot " << slot;
    EXPECT_EQ(guest.heap_used(), baseline);
    guest.heap_check();
  }
  template <typename T>
  T element(u32 array, int index) {
    return guest.record<T>(guest.word(array + 4 * index));
  }
};

TEST_F(GmoFaultTest, HeaderModelIndexAndSize) {
  const std::vector<u8> good = aw::write_gmo_model(full_model());
  std::vector<u8> bad_magic = good;
  bad_magic[9] = '1';
  const struct {
    const char* name;
    std::vector<u8> file;
    u32 size;
    int n;
    bool loads;
  } cases[] = {
      {"whole file", good, static_cast<u32>(good.size()), 0, true},
      {"size unknown", good, 0, 0, true},
      {"bad version", bad_magic, static_cast<u32>(good.size()), 0, false},
      {"under 32 bytes", good, 31, 0, false},
      {"second model missing", good, static_cast<u32>(good.size()), 1, false},
      {"size cuts the root", good, static_cast<u32>(good.size()) - 4, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const u32 model = guest.load_sized(c.file, c.size, c.n);
    EXPECT_EQ(model != 0, c.loads);
    expect_all_given_back(model);
  }
}

TEST_F(GmoFaultTest, ShortChunksHaveNoChildren) {
  aw::GmoChunk bone = aw::gmo_words(0x04, {});
  bone.children = {aw::gmo_words(0x41, {0})};  // inside the size, but data to a reader
  const std::vector<u8> file = file_of({bone});
  const u32 model = guest.load(file);
  ASSERT_NE(model, 0u);
  const Model m = guest.record<Model>(model);
  ASSERT_EQ(m.bone_count, 1);
  const Bone b = element<Bone>(m.bones, 0);
  EXPECT_EQ(b.parent, -1);
  EXPECT_EQ(b.visibility, 0u);
  const u32 chunk = guest.find_model(file, 0);
  const u32 short_bone = guest.find_child(chunk, 0x04, 0);
  ASSERT_NE(short_bone, 0u);
  EXPECT_EQ(guest.count_children(short_bone, 0), 0);
  EXPECT_EQ(guest.find_child(short_bone, 0, 0), 0u);
  EXPECT_EQ(guest.count_children(chunk, 0), 1);
  expect_all_given_back(model);
}

TEST_F(GmoFaultTest, MorphWeightsPastTheEighthAreDropped) {
  aw::GmoModelSpec spec;
  aw::GmoBoneSpec bone;
  for (int i = 0; i < 11; ++i) bone.morph_weights.push_back(static_cast<float>(i));
  spec.bones = {bone};
  const u32 model = guest.load(aw::write_gmo_model(spec));
  ASSERT_NE(model, 0u);
  const Bone b = element<Bone>(guest.record<Model>(model).bones, 0);
  ASSERT_EQ(b.morph_count, 8);
  EXPECT_EQ(guest.word(b.morph_weights + 28), std::bit_cast<u32>(7.0f));
  expect_all_given_back(model);
}

TEST_F(GmoFaultTest, DiscardedPresetsAndPackedColours) {
  aw::GmoModelSpec spec;
  aw::GmoMaterialSpec material;
  aw::GmoLayerSpec a, b;
  a.preset = 0x87;
  b.preset = 0x88;
  material.layers = {a, b};
  spec.materials = {material};
  aw::GmoChunk model = aw::gmo_model_chunk(spec);
  // Eight data bytes: a packed colour and a word after it, not floats.
  model.children[0].children.push_back(aw::gmo_words(0x82, {0x11223344, 0x3F800000}));
  aw::GmoChunk root = long_chunk(0x02, {model});
  const u32 loaded = guest.load(aw::write_gmo(root));
  ASSERT_NE(loaded, 0u);
  const Material m = element<Material>(guest.record<Model>(loaded).materials, 0);
  EXPECT_EQ(m.layer_count, 0);
  EXPECT_EQ(m.colours[1], 0x11223344u);
  EXPECT_EQ(m.colours[4], 0x11223344u);
  expect_all_given_back(loaded);
}

// A chunk under 8 bytes used to stop the walk from moving; one past its parent used to be
// followed outside it. Both now end the walk and fail the model, within the dispatch cap.
TEST_F(GmoFaultTest, MalformedChunksFailTheModel) {
  const auto with_raw = [](auto set) {
    aw::GmoChunk bone = long_chunk(0x04, {aw::gmo_words(0x41, {0}), aw::gmo_words(0x48, {0, 0, 0})});
    set(bone);
    return file_of({aw::gmo_words(0x14, {0, 0, 0, 0, 0, 0}), bone});
  };
  const struct {
    const char* name;
    std::vector<u8> file;
  } cases[] = {
      {"size 0 in a bone", with_raw([](aw::GmoChunk& b) { b.children[0].raw_size = 0; })},
      {"size 4 in a bone", with_raw([](aw::GmoChunk& b) { b.children[1].raw_size = 4; })},
      {"bone of size 0", with_raw([](aw::GmoChunk& b) { b.raw_size = 0; })},
      {"child past its parent", with_raw([](aw::GmoChunk& b) { b.children[1].raw_size = 0x100; })},
      {"bone past the model", with_raw([](aw::GmoChunk& b) { b.raw_size = 0x10000; })},
      {"data end past the chunk", with_raw([](aw::GmoChunk& b) { b.raw_data_end = 0x1000; })},
      {"children past the chunk", with_raw([](aw::GmoChunk& b) { b.raw_child_offset = 0x1000; })},
      // The motion's lists used to be filled through a null array sized by that count of -1.
      {"a motion's child of size 4 after a channel", [] {
         aw::GmoChunk motion = long_chunk(0x0B, {aw::gmo_words(0xB3, {1, 2}), aw::gmo_words(0xB2, {30})});
         motion.children[1].raw_size = 4;
         return file_of({motion});
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(guest.load(c.file), 0u);
    expect_all_given_back(0);
  }
}

// Counts used to be read past their chunk's data: each is now bounded by it.
TEST_F(GmoFaultTest, CountsAreBoundedByTheChunk) {
  aw::GmoChunk bone = long_chunk(0x04, {
      aw::gmo_words(0x43, {1000, 0x3F800000, 0x40000000}),
      aw::gmo_words(0x44, {0xFFFFFFFF, 4}),
      aw::gmo_words(0x45, {100}),
  });
  for (int i = 0; i < 16; ++i) bone.children.back().data.insert(bone.children.back().data.end(), {0, 0, 0x80, 0x3F});
  aw::GmoChunk mesh = long_chunk(0x06, {aw::gmo_words(0x62, {0x7FFFFFFF, 3}),
                                        aw::gmo_floats(0x16, {0, 1, 2, 3, 4, 5, 6})});
  mesh.children[1].data[0] = 0;
  mesh.children[1].data[3] = 0x10;  // count 0x10000000 (a multiple of 8), two points
  aw::GmoChunk part = long_chunk(0x05, {mesh});
  const u32 model = guest.load(file_of({bone, part, aw::gmo_words(0x16, {0x40000000, 1, 2, 3})}));
  ASSERT_NE(model, 0u);
  const Model m = guest.record<Model>(model);
  const Bone b = element<Bone>(m.bones, 0);
  EXPECT_EQ(b.morph_count, 2);
  EXPECT_EQ(b.blend_bone_count, 1);
  ASSERT_EQ(b.blend_matrix_count, 1);
  EXPECT_EQ(guest.word(b.blend_matrices + 60), 0x3F800000u);  // the one matrix the chunk holds
  const Mesh mesh_record = element<Mesh>(element<Part>(m.parts, 0).meshes, 0);
  EXPECT_EQ(mesh_record.subset_count, 1);
  EXPECT_EQ(mesh_record.bounds_count, 2);
  EXPECT_EQ(m.extra_bytes, 16u);  // the data kept, whatever its count says
  expect_all_given_back(model);
}

// A ninth layer used to be written past the material's 8 entries.
TEST_F(GmoFaultTest, LayersPastTheEighthAreReleased) {
  aw::GmoModelSpec spec;
  aw::GmoMaterialSpec material;
  for (u32 i = 0; i < 11; ++i) {
    aw::GmoLayerSpec layer;
    layer.texture = i;
    material.layers.push_back(layer);
  }
  spec.materials = {material};
  const u32 model = guest.load(aw::write_gmo_model(spec));
  ASSERT_NE(model, 0u);
  const Model m = guest.record<Model>(model);
  const Material mat = element<Material>(m.materials, 0);
  ASSERT_EQ(mat.layer_count, 8);
  EXPECT_EQ(guest.record<Layer>(mat.layers[7]).texture, 7);
  EXPECT_EQ(mat.lock_mask, 0u);  // the record after the array is untouched
  expect_all_given_back(model);
}

}  // namespace
}  // namespace gmo_test
