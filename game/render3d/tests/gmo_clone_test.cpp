// GmoClone by pointer identity and counts, and GmoPrepare/GmoUnprepare moving the vertex
// arrays by the distance to the video copy and back.
#include <gtest/gtest.h>

#include "gmo_guest.h"
#include "gmo_models.h"

namespace gmo_test {
namespace {

namespace aw = talvok::asset_writer;

// Offsets of the image object's compiled list and video copy.
constexpr u32 kImageList = 20;
constexpr u32 kImageVideo = 24;

// Loads one model per test and clones or prepares it. Whatever a test takes it must release, so
// that expect_all_given_back() can hold the heap against its state before the load.
class GmoCloneTest : public ::testing::Test {
 protected:
  GmoGuest guest;
  // Members are initialised in declaration order, so this has to stay between guest and source: it
  // measures the heap before the model is loaded.
  u32 baseline = guest.heap_used();
  u32 source = guest.load(aw::write_gmo_model(full_model()));

  u32 at(u32 array, int index) { return guest.word(array + 4 * index); }
  // Checks three separate things: no slot still counts a block, the heap is back at its starting
  // use, and the heap's own structure passes its check.
  void expect_all_given_back() {
    for (u32 slot = 0; slot < GmoGuest::kSlots; ++slot) EXPECT_EQ(guest.slot_blocks(slot), 0) << "slot " << slot;
    EXPECT_EQ(guest.heap_used(), baseline);
    guest.heap_check();
  }
};

TEST_F(GmoCloneTest, FlagsZeroSharesTheModel) {
  ASSERT_NE(source, 0u);
  // The same address comes back with one more reference, so the model needs two releases, and its
  // record can still be read after the first.
  EXPECT_EQ(guest.clone(source, 0), source);
  EXPECT_EQ(guest.record<Model>(source).refs, 2);
  guest.release(source);
  EXPECT_EQ(guest.record<Model>(source).refs, 1);
  guest.release(source);
  expect_all_given_back();
}

TEST_F(GmoCloneTest, InstanceCopyCopiesBonesAndMotionsSharesTheRest) {
  ASSERT_NE(source, 0u);
  // Bit 0x1 copies the motions, as the next test shows with bones still shared; 0x10 adds the
  // bones.
  const u32 copy = guest.clone(source, 0x11);
  ASSERT_NE(copy, 0u);
  ASSERT_NE(copy, source);
  // These records are host copies of one moment. The releases at the end change the guest's counts
  // and links, so those are read again there.
  const Model s = guest.record<Model>(source);
  const Model c = guest.record<Model>(copy);
  EXPECT_EQ(c.link.owner, source);
  EXPECT_EQ(s.link.owned, copy);
  EXPECT_EQ(c.refs, 1);
  EXPECT_EQ(c.flags, s.flags);
  EXPECT_EQ(c.vertex_offset, s.vertex_offset);
  EXPECT_EQ(c.bone_count, s.bone_count);
  for (int i = 0; i < s.bone_count; ++i) {
    const Bone from = guest.record<Bone>(at(s.bones, i));
    const Bone to = guest.record<Bone>(at(c.bones, i));
    EXPECT_NE(at(c.bones, i), at(s.bones, i));
    EXPECT_EQ(to.link.owner, at(s.bones, i));
    EXPECT_EQ(to.rest, from.rest);
    // The bone is new but its rest pose is shared, which the count of 2 shows.
    EXPECT_EQ(guest.record<Bone>(from.rest).refs, 2);
    EXPECT_EQ(to.rotation, from.rotation);
    // A bone without blend bones has no matrices to compare.
    if (from.blend_bone_count > 0) {
      EXPECT_NE(to.blend_matrices, from.blend_matrices);
      EXPECT_EQ(guest.read(to.blend_matrices, 192), guest.read(from.blend_matrices, 192));
    }
  }
  for (int i = 0; i < s.part_count; ++i) {
    EXPECT_EQ(at(c.parts, i), at(s.parts, i));
    EXPECT_EQ(guest.record<Part>(at(s.parts, i)).refs, 2);
  }
  for (int i = 0; i < s.material_count; ++i) EXPECT_EQ(at(c.materials, i), at(s.materials, i));
  for (int i = 0; i < s.texture_count; ++i) EXPECT_EQ(at(c.textures, i), at(s.textures, i));
  const Motion from = guest.record<Motion>(at(s.motions, 0));
  const Motion to = guest.record<Motion>(at(c.motions, 0));
  EXPECT_NE(at(c.motions, 0), at(s.motions, 0));
  EXPECT_EQ(to.chunk, from.chunk);
  // The low half of the chunk's first word is its reference count: 2 while both motions use it, 1
  // once the source is released.
  EXPECT_EQ(guest.word(from.chunk) & 0xFFFF, 2u);
  EXPECT_NE(to.channels, from.channels);
  EXPECT_EQ(guest.read(to.channels, 8), guest.read(from.channels, 8));
  EXPECT_NE(c.extra, s.extra);
  EXPECT_EQ(c.extra_bytes, s.extra_bytes);
  EXPECT_EQ(guest.read(c.extra, c.extra_bytes), guest.read(s.extra, s.extra_bytes));

  // The source goes first: the copy loses its owner and still holds what it shares.
  guest.release(source);
  EXPECT_EQ(guest.record<Model>(copy).link.owner, 0u);
  EXPECT_EQ(guest.word(from.chunk) & 0xFFFF, 1u);
  guest.release(copy);
  expect_all_given_back();
}

TEST_F(GmoCloneTest, AnimationDecidesWhatBitOneCopies) {
  ASSERT_NE(source, 0u);
  // Motion channels make it animated: flags become 1, so bones stay shared, motions copied.
  const u32 copy = guest.clone(source, 2);
  ASSERT_NE(copy, source);
  const Model s = guest.record<Model>(source);
  const Model c = guest.record<Model>(copy);
  EXPECT_EQ(at(c.bones, 0), at(s.bones, 0));
  EXPECT_EQ(guest.record<Bone>(at(s.bones, 0)).refs, 2);
  EXPECT_NE(at(c.motions, 0), at(s.motions, 0));
  guest.release(copy);
  guest.release(source);

  aw::GmoModelSpec still = full_model();
  // Without motions bit 2 has nothing to copy, so the clone falls back to sharing and, as with
  // flags 0, takes two releases.
  still.motions.clear();
  const u32 plain = guest.load(aw::write_gmo_model(still));
  EXPECT_EQ(guest.clone(plain, 2), plain);
  EXPECT_EQ(guest.record<Model>(plain).refs, 2);
  guest.release(plain);
  guest.release(plain);
  expect_all_given_back();
}

TEST_F(GmoCloneTest, PrepareMovesArraysToVideoAndBack) {
  ASSERT_NE(source, 0u);
  const Model m = guest.record<Model>(source);
  const Part before = guest.record<Part>(at(m.parts, 0));
  std::vector<u32> arrays;
  // The addresses are saved on the host because prepare rewrites the part's pointer array in
  // place.
  for (int i = 0; i < before.array_count; ++i) arrays.push_back(at(before.arrays, i));
  ASSERT_EQ(guest.prepare(source, 4 | 2 | 8), 1);
  const Part prepared = guest.record<Part>(at(m.parts, 0));
  ASSERT_NE(prepared.video, 0u);
  const u32 size = guest.word(before.chunk + 4);
  // The first word is left out; in the motion chunk above, that word carries the reference count,
  // which a copy need not share.
  EXPECT_EQ(guest.read(prepared.video + 4, size - 4), guest.read(before.chunk + 4, size - 4));
  for (int i = 0; i < before.array_count; ++i) {
    // A pointer keeps its distance from the chunk's start: an array 0x40 bytes into the chunk must
    // end up 0x40 bytes into the video copy.
    EXPECT_EQ(at(prepared.arrays, i), arrays[i] - before.chunk + prepared.video);
  }
  // Slot 2 counts the video copies of the parts, one block for each.
  EXPECT_EQ(guest.slot_blocks(2), m.part_count);
  const u32 image = guest.record<Texture>(at(m.textures, 0)).image;
  EXPECT_NE(guest.word(image + kImageList), 0u);
  EXPECT_NE(guest.word(image + kImageVideo), 0u);

  guest.unprepare(source, 4 | 2 | 8);
  const Part after = guest.record<Part>(at(m.parts, 0));
  EXPECT_EQ(after.video, 0u);
  // Subtracting the same distance must give the original addresses exactly, or later draws would
  // read the wrong memory.
  for (int i = 0; i < before.array_count; ++i) EXPECT_EQ(at(after.arrays, i), arrays[i]);
  EXPECT_EQ(guest.word(image + kImageList), 0u);
  EXPECT_EQ(guest.word(image + kImageVideo), 0u);
  EXPECT_EQ(guest.slot_blocks(2), 0);
  EXPECT_EQ(guest.slot_blocks(5), 0);
  guest.release(source);
  expect_all_given_back();
}

}  // namespace
}  // namespace gmo_test
