// Stage collision objects: volume parts from their pool, the ids of the active list and the
// stage commands' triangle flag edits.
#include <gtest/gtest.h>

#include <vector>

#include "col_fixtures.h"
#include "col_guest_area.h"
#include "fighters_guest.h"

namespace fighters_test {
namespace {

// Byte offsets in guest memory: the id and the parts list within an object, the volume data within
// a part.
constexpr u32 kObjectId = 20, kObjectParts = 100, kPartVolume = 20;

// A guest with collision started but no file loaded: the two zeros are the arguments in which the
// triangle test passes a file's address and size.
class ObjectsGuest : public FightersGuest {
 public:
  ObjectsGuest() { call(symbols::sym_col_start, {0x40000, 0, 0}); }
  u32 object() { return call(symbols::sym_StgColAllocObject, {}); }
  // The parts on the object's list, first to last.
  std::vector<u32> parts(u32 object) {
    std::vector<u32> out;
    // The walk begins at the list head's word +8 and stops at a node whose first word is 1. The
    // limit of 20 ends the loop on a list that never closes, yet lies above the pool's 16 so that
    // a surplus part would still be counted.
    for (u32 l = load(object + kObjectParts + 8); load(l) != 1 && out.size() < 20; l = load(l + 8)) out.push_back(load(l));
    return out;
  }
};

// Object a empties the pool first, so b's request for one part must fail and leave b's list empty.
// Freeing a at the end has to return all 16, which b then takes in one call.
TEST(StgColObjects, VolumePartsFromAPoolOfSixteen) {
  ObjectsGuest g;
  const u32 a = g.object(), b = g.object();
  g.call(symbols::sym_StgColAddToScene, {a});
  ASSERT_EQ(g.call(symbols::sym_StgColAllocParts, {a, 16}), 1u);
  EXPECT_EQ(g.parts(a).size(), 16u);
  EXPECT_EQ(g.call(symbols::sym_StgColAllocParts, {b, 1}), 0u) << "the 17th part";
  EXPECT_TRUE(g.parts(b).empty()) << "nothing kept";
  // Ones at words 0, 5, 10 and 15 make a 4 x 4 identity matrix, filling the 64 bytes before the
  // box corners.
  for (u32 i = 0; i < 16; ++i) g.store(kArgs + 4 * i, i % 5 == 0 ? bits(1.0f) : 0);
  // The box's corners go at +64 (-1 on each axis) and +76 (1 on each axis), the sphere's radius at
  // +88.
  g.store(kArgs + 64, bits(-1.0f)), g.store(kArgs + 68, bits(-1.0f)), g.store(kArgs + 72, bits(-1.0f));
  g.store(kArgs + 76, bits(1.0f)), g.store(kArgs + 80, bits(1.0f)), g.store(kArgs + 84, bits(1.0f));
  g.store(kArgs + 88, bits(0.5f));
  g.call(symbols::sym_StgColSetPartVolume, {a, 0, kArgs, kArgs + 64, kArgs + 76, 0x10});
  g.call(symbols::sym_col_sphere_part, {a, 3, kArgs, 0, kArgs + 88, 0x40000});
  g.call(symbols::sym_StgColSetPartVolume, {a, 16, kArgs, kArgs + 64, kArgs + 76, 0x10});  // past the list
  const std::vector<u32> parts = g.parts(a);
  EXPECT_EQ(g.load(parts[0] + kPartVolume), 3u);
  // The 0x10 passed in together with the low bits 0x3; the sphere below has its 0x40000 together
  // with 0x7.
  EXPECT_EQ(g.load(parts[0] + kPartVolume + 4), 0x13u);
  EXPECT_EQ(g.load(parts[0] + 16) & 0xFF, 1u) << "the volume byte";
  EXPECT_EQ(g.load(parts[3] + kPartVolume), 1u);
  EXPECT_EQ(g.load(parts[3] + kPartVolume + 4), 0x40007u);
  // Part 1 was given no volume, so its byte must still be 0 between two parts that were.
  EXPECT_EQ(g.load(parts[1] + 16) & 0xFF, 0u);
  EXPECT_EQ(g.load(a + kObjectFlags), 0x6u) << "boxes and spheres";
  g.call(symbols::sym_StgColFree, {a});
  EXPECT_EQ(g.call(symbols::sym_StgColAllocParts, {b, 16}), 1u) << "a freed volume object gives its parts back";
}

// Ids start at 1 and a released one is handed out again: after a gives back 1, c gets 1 and not 3,
// because b still holds 2.
TEST(StgColObjects, IdsAreTheSmallestFreeOnTheActiveList) {
  ObjectsGuest g;
  const u32 a = g.object(), b = g.object(), c = g.object();
  for (const u32 o : {a, b, c}) g.call(symbols::sym_StgColAddToScene, {o});
  g.call(symbols::sym_StgColGiveId, {a});
  g.call(symbols::sym_StgColGiveId, {b});
  EXPECT_EQ(g.load(a + kObjectId), 1u);
  EXPECT_EQ(g.load(b + kObjectId), 2u);
  g.call(symbols::sym_StgColReleaseId, {a});
  // Without an id the word holds all ones, not 0.
  EXPECT_EQ(g.load(a + kObjectId), ~0u);
  g.call(symbols::sym_StgColGiveId, {c});
  EXPECT_EQ(g.load(c + kObjectId), 1u);
  // Three ids given and one released leave 2.
  const u32 count = symbols::sym_GameStageCollision + 0x18;
  EXPECT_EQ(g.load(count), 2u);
  g.call(symbols::sym_StgColReleaseId, {a});
  EXPECT_EQ(g.load(count), 2u) << "an object without an id is not counted down";
}

TEST(StgColObjects, TriangleFlagEditsByMaskByNameAndAll) {
  const std::vector<kelprun::u8> bytes = talvok::asset_writer::write_col(col_fixtures::room());
  ObjectsGuest g;
  g.guest().runtime().memory.copy_in(kFile, bytes);
  // Starts collision again, now with the file, which has to be in guest memory before the call.
  g.call(symbols::sym_col_start, {0x40000, kFile, static_cast<u32>(bytes.size())});
  const u32 object = g.call(symbols::sym_StgColCreateFromData, {kFile, 1, 0});
  ASSERT_NE(object, 0u);
  const u32 meshes = g.load(kFile + 32);
  // Follows the loaded file's own tables: a mesh record is 48 bytes with its triangle pointer at
  // +44, a triangle is 52 bytes with its flags at +32. Triangle 1's flags are thus 84 bytes past
  // the pointer.
  const auto flags = [&](u32 mesh, u32 t) { return g.load(g.load(meshes + 48 * mesh + 44) + 52 * t + 32); };
  // Kept from before the edits, so the checks can tell changed bits from untouched ones.
  const u32 floor0 = flags(0, 0), wall0 = flags(1, 0);
  // The arguments are the mask to match, the bits to set, the bits to clear and the object. A
  // floor matches by 0x4 and then loses that same bit.
  g.call(symbols::sym_StgColObjSetFlags, {0x4, 0x800, 0x4, object});
  EXPECT_EQ(flags(0, 0), (floor0 | 0x800) & ~0x4u) << "floors have the mask's bit";
  EXPECT_EQ(flags(1, 0), wall0) << "walls do not";
  g.store(kArgs, 0), g.store(kArgs + 4, 0);
  g.call(symbols::sym_StgColObjSetFlagsByName, {kArgs, 0x1000, 0, object});  // parts named ""
  EXPECT_EQ(flags(1, 0), wall0 | 0x1000);
  g.call(symbols::sym_StgColObjSetAllFlags, {0x2000, 0x1000, object});
  EXPECT_EQ(flags(1, 1), (flags(1, 1) | 0x2000) & ~0x1000u);
  EXPECT_EQ(flags(0, 1) & 0x3000, 0x2000u);
}

}  // namespace
}  // namespace fighters_test
