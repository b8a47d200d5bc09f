// The model library's accessors, setters and slot arenas, on writer-made models.
#include <gtest/gtest.h>

#include <bit>

#include "gmo_guest.h"
#include "gmo_models.h"

namespace gmo_test {
namespace {

namespace aw = talvok::asset_writer;

// Models are written on the host, loaded into guest memory and examined through the library's own
// accessors and setters, with records copied back for comparison. The access tests share one
// loaded model and check lookups, clones and masked writes against it. The arena tests each start
// a fresh guest and follow a slot's block count and the heap use from load to release, which must
// end where they began.
constexpr u32 kVertexOffsetField = offsetof(Model, vertex_offset);

class GmoAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model = guest.load(aw::write_gmo_model(full_model()));
    ASSERT_NE(model, 0u);
    // This is a host copy from load time. Later setters do not change it, so tests read the record
    // again for new values and use the copy as the state before the change.
    m = guest.record<Model>(model);
  }
  // The arrays hold 4-byte guest addresses. The index is not checked against the count, so callers
  // must stay inside it.
  u32 at(u32 array, int index) { return guest.word(array + 4 * index); }
  GmoGuest guest;
  u32 model = 0;
  Model m{};
};

TEST_F(GmoAccessTest, ElementsByTheirIndexBitsAndNothingOutside) {
  const Part part = guest.record<Part>(at(m.parts, 0));
  const Material base = guest.record<Material>(at(m.materials, 0));
  struct Case {
    const char* what;
    GmoAccess access;
    u32 object;
    int index;
    u32 want;
  };
  // Bits 12 to 15 of an index do not take part in the lookup: 0x1002 finds bone 2 and 0xF001
  // material 1. What remains is checked against the count, and an index outside it gives 0 instead
  // of an address.
  const Case cases[] = {
      {"bone count", kBoneCount, model, 0, 3},
      {"part count", kPartCount, model, 0, 2},
      {"material count", kMaterialCount, model, 0, 2},
      {"texture count", kTextureCount, model, 0, 2},
      {"bone 2", kBone, model, 2, at(m.bones, 2)},
      {"bone 0x1002 is bone 2", kBone, model, 0x1002, at(m.bones, 2)},
      {"bone 3 is past the count", kBone, model, 3, 0},
      {"bone -1", kBone, model, -1, 0},
      {"part 1", kPart, model, 1, at(m.parts, 1)},
      {"material 0xF001", kMaterial, model, 0xF001, at(m.materials, 1)},
      {"texture 1", kTexture, model, 1, at(m.textures, 1)},
      {"texture 2", kTexture, model, 2, 0},
      {"mesh count", kMeshCount, at(m.parts, 0), 0, 2},
      {"mesh 1", kMesh, at(m.parts, 0), 1, at(part.meshes, 1)},
      {"mesh 2", kMesh, at(m.parts, 0), 2, 0},
      {"vertex array 1", kArray, at(m.parts, 0), 1, at(part.arrays, 1)},
      {"vertex array 2", kArray, at(m.parts, 0), 2, 0},
      {"layer count", kLayerCount, at(m.materials, 0), 0, 2},
      {"layer 1", kLayer, at(m.materials, 0), 1, base.layers[1]},
      {"layer 2", kLayer, at(m.materials, 0), 2, 0},
      {"a bone's model", kBoneModel, at(m.bones, 1), 0, model},
      {"a bone's parent", kBoneParent, at(m.bones, 2), 0, 1},
      {"the root's parent", kBoneParent, at(m.bones, 0), 0, 0xFFFFFFFF},
      {"the vertex-offset matrix", kVertexOffset, model, 0, model + kVertexOffsetField},
      // Null objects: counts 0, a material's one layer, no elements.
      {"no model's bones", kBoneCount, 0, 0, 0},
      {"no model's bone", kBone, 0, 0, 0},
      {"no part's meshes", kMeshCount, 0, 0, 0},
      {"no material's layers", kLayerCount, 0, 0, 1},
      {"no bone's model", kBoneModel, 0, 0, 0},
      {"no bone's parent", kBoneParent, 0, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(guest.access(c.access, c.object, c.index), c.want) << c.what;
}

TEST_F(GmoAccessTest, AModelWithoutAnOffsetMatrixGivesNone) {
  aw::GmoModelSpec plain = full_model();
  plain.vertex_offset.reset();
  const u32 other = guest.load(aw::write_gmo_model(plain));
  ASSERT_NE(other, 0u);
  EXPECT_EQ(guest.access(kVertexOffset, other, 0), 0u);
}

TEST_F(GmoAccessTest, CopiedBonesBelongToTheirCopy) {
  // Clone flags 0x11 give the copy its own bones, each naming the copy as its model, while 0x100
  // below leaves the bones shared.
  const u32 copy = guest.clone(model, 0x11);
  ASSERT_NE(copy, 0u);
  const u32 bone = guest.access(kBone, copy, 1);
  ASSERT_NE(bone, at(m.bones, 1));
  EXPECT_EQ(guest.access(kBoneModel, bone), copy);
  EXPECT_EQ(guest.access(kBoneModel, at(m.bones, 1)), model);
  // A bone shared by a lighter clone stays with the model that loaded it.
  const u32 shared = guest.clone(model, 0x100);
  ASSERT_NE(shared, 0u);
  EXPECT_EQ(guest.access(kBone, shared, 1), at(m.bones, 1));
  EXPECT_EQ(guest.access(kBoneModel, at(m.bones, 1)), model);
}

TEST_F(GmoAccessTest, SettersChangeOnlyTheMaskedBits) {
  guest.set(kSetFlags, model, 0x0F0F, 0x1234);
  // The state starts as 0xFCFF. Clearing the mask leaves 0xF0F0, the masked value adds 0x0204, and
  // the result is 0xF2F4; value bits outside the mask are dropped.
  EXPECT_EQ(guest.record<Model>(model).state_bits, (0xFCFFu & ~0x0F0Fu) | (0x1234u & 0x0F0Fu));
  guest.set(kSetDrawOptions, model, 0x101, 0x100);
  // Bit 0 is in the mask but not in the value, so it is cleared, while bit 8 is set and bits 1 to
  // 7 keep their ones.
  EXPECT_EQ(guest.record<Model>(model).draw_options, 0x1FEu);
  guest.set(kSetColour, model, 0x80FFFFFF);
  EXPECT_EQ(guest.record<Model>(model).colour, 0x80FFFFFFu);
  // Flag 8 marks a colour other than opaque white, so the setter maintains it along with the
  // colour itself.
  EXPECT_EQ(guest.record<Model>(model).flags & 8, 8u);
  guest.set(kSetColour, model, 0xFFFFFFFF);
  EXPECT_EQ(guest.record<Model>(model).flags & 8, 0u) << "white clears the flag";
  EXPECT_EQ(guest.record<Model>(model).flags, m.flags);
}

TEST_F(GmoAccessTest, SettingAMotionResetsItsStateOnly) {
  const u32 motion = at(m.motions, 0);
  constexpr u32 kState = offsetof(Motion, state);
  // The marker 77 shows whether a motion's state was touched: it must survive the choice of a
  // motion that does not exist and become 0 when motion 0 is chosen.
  guest.guest().runtime().memory.store32(motion + kState, 77);
  // The index and frame are stored even though no such motion exists, so a stored index is no
  // proof that the model has that motion.
  guest.set(kSetMotion, model, 5, std::bit_cast<u32>(2.5f));  // no motion 5
  EXPECT_EQ(guest.record<Model>(model).motion_index, 5);
  EXPECT_EQ(guest.record<Model>(model).motion_frame, 2.5f);
  EXPECT_EQ(guest.record<Motion>(motion).state, 77u);
  guest.set(kSetMotion, model, 0, std::bit_cast<u32>(0.0f));
  EXPECT_EQ(guest.record<Motion>(motion).state, 0u);
  EXPECT_EQ(guest.record<Model>(model).motion_index, 0);
}

// Both libraries' slots: an arena takes the slot's blocks while they fit and goes back whole
// with its last one.
TEST(GmoArenas, AnArenaGoesBackWholeWhenItsLastBlockIsFreed) {
  struct Case {
    const char* what;
    u32 slot;
  };
  for (const Case c : {Case{"model records", 0}, Case{"image objects", 3}}) {
    SCOPED_TRACE(c.what);
    GmoGuest guest;
    // The baseline is taken before the arena is added, so the final comparison covers the arena's
    // own memory as well as the models.
    const u32 heap = guest.heap_used();
    ASSERT_TRUE(guest.add_arena(c.slot, 64 * 1024, 64));
    EXPECT_EQ(guest.slot_blocks(c.slot), 1) << "the arena is one block of the slot";
    const u32 first = guest.load(aw::write_gmo_model(full_model()));
    const u32 second = guest.load(aw::write_gmo_model(full_model()));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(guest.slot_blocks(c.slot), 1) << "everything came from the arena";
    // Only slot 0 supplies the model record, so the record's address says nothing about the
    // arena's alignment in the image case.
    if (c.slot == 0) {
      EXPECT_EQ(first % 64, 0u) << "blocks keep the arena's alignment";
    }
    guest.release(first);
    EXPECT_EQ(guest.slot_blocks(c.slot), 1) << "the second model still uses it";
    guest.release(second);
    EXPECT_EQ(guest.slot_blocks(c.slot), 0);
    guest.heap_check();
    EXPECT_EQ(guest.heap_used(), heap);
  }
}

TEST(GmoArenas, BlocksThatDoNotFitGoToTheSlotsFunctions) {
  GmoGuest guest;
  const u32 heap = guest.heap_used();
  ASSERT_TRUE(guest.add_arena(0, 256, 16));
  const u32 model = guest.load(aw::write_gmo_model(full_model()));
  ASSERT_NE(model, 0u);
  // An arena of 256 bytes cannot hold the whole model, so the count rises above the single block
  // of the arena itself.
  EXPECT_GT(guest.slot_blocks(0), 1);
  guest.release(model);
  EXPECT_EQ(guest.slot_blocks(0), 0);
  EXPECT_EQ(guest.heap_used(), heap);
  // Sizes the arena's own record leaves no room in, and alignments that are not powers of two.
  EXPECT_FALSE(guest.add_arena(0, 16, 16));
  // 48 is a multiple of 16 but not a power of two, so it is refused although the size would be
  // ample. A refused arena leaves no block behind.
  EXPECT_FALSE(guest.add_arena(0, 4096, 48));
  EXPECT_EQ(guest.slot_blocks(0), 0);
}

}  // namespace
}  // namespace gmo_test
