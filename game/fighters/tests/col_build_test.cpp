// Stage collision meshes: builds in place and as copies against the host's build, the
// resource's faults refused without a write outside it, the pools' limits, the ground ray.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "col_build_model.h"
#include "col_guest_area.h"
#include "fighters_guest.h"
#include "talvok/asset_writer/col_writer.h"

namespace fighters_test {
namespace {

using talvok::asset_writer::ColFile;
using talvok::asset_writer::ColMeshRecord;
using talvok::asset_writer::ColPartRecord;
using talvok::asset_writer::ColTriangle;
using talvok::asset_writer::write_col;

// The guard is longer than any single record of the image, so a build that runs one record past
// the file's end still lands in it.
constexpr u32 kHeap = 0x40000, kGuardBytes = 256;
constexpr u32 kObjectImage = 96;

// A floor of two triangles at height 1 (x and z from 0 to 2) and, in a second mesh, two
// coplanar wall triangles on the plane z = 3 sharing an edge; corner colours given.
ColFile two_mesh_room(bool colours = true) {
  ColFile f;
  f.vertex_lists = {{{0, 1, 0}, {2, 1, 0}, {2, 1, 2}, {0, 1, 2}},
                    {{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}};
  // The first floor triangle uses all three colours of list 0. Its red averages (0 + 128 + 255) /
  // 3 = 127, level 5, and its green 42, level 2, so its flags are 0x4 | 0x200 | 0x100000. Blue is
  // also 42, but level 2 sets no blue bit.
  if (colours) f.colour_lists = std::vector<std::vector<u32>>{{0xFF000000, 0xFF808080, 0xFF0000FF}, {0xFF203040}};
  // The corner order 0, 2, 1 turns the floor's normal to +y. The two floor triangles share an edge
  // with equal colours but stay separate, because only walls are merged.
  ColMeshRecord floor{0, 0, {}, {{{0, 2, 1}, {0, 1, 2}}, {{0, 3, 2}, {0, 0, 1}}}};
  ColMeshRecord wall{1, 1, {}, {{{0, 1, 2}, {0, 0, 0}}, {{0, 2, 3}, {0, 0, 0}}}};
  // build_col does not write these bytes itself, so the distinct values 1 to 32 let the word
  // compare notice any that were moved or overwritten.
  for (u32 i = 0; i < 32; ++i) floor.carried[i] = static_cast<kelprun::u8>(i + 1);
  f.meshes = {floor, wall};
  ColPartRecord a;
  a.mesh = 0, a.name = "floor", a.word_44 = 0x44;
  a.words[0] = 0x5A;
  ColPartRecord b;
  b.mesh = 1, b.name = "wall";
  // The third part is given no mesh, which covers the case where a part's mesh pointer is left
  // unbuilt.
  ColPartRecord none;
  none.name = "empty";
  f.parts = {a, b, none};
  return f;
}

// Adds the collision calls to the guest fixture. start must run before create and guard_intact,
// because it places the file and sets size_, which the guard check uses to find the first guard
// byte.
class ColGuest : public FightersGuest {
 public:
  std::vector<u32> words(u32 at, std::size_t n) {
    std::vector<u32> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = load(at + 4 * static_cast<u32>(i));
    return out;
  }
  // The file at kFile with guard bytes after it; col_start over it.
  void start(const std::vector<kelprun::u8>& bytes) {
    std::vector<kelprun::u8> with_guard = bytes;
    // The guard goes into guest memory with the file, but size_ below leaves it out, so the guest
    // is told only the file's true length.
    with_guard.resize(bytes.size() + kGuardBytes, 0xA5);
    guest().runtime().memory.copy_in(kFile, with_guard);
    size_ = static_cast<u32>(bytes.size());
    call(symbols::sym_col_start, {kHeap, kFile, size_});
  }
  // The second argument, 0x1, comes back as the low bit of the object's flag word; copy 1 also
  // sets the top bit there.
  u32 create(u32 copy) { return call(symbols::sym_StgColCreateFromData, {kFile, 0x1, copy}); }
  bool guard_intact() {
    for (u32 i = 0; i < kGuardBytes; ++i)
      if (guest().runtime().memory.load8(kFile + size_ + i) != 0xA5) return false;
    return true;
  }
  // Passes the point as three floats and reads the height from the second argument's address, 16
  // bytes on, rather than from the call's return value. The call names no object, so it searches
  // what create has set up.
  float ground(col_model::V p) {
    store(kVolumeA, bits(static_cast<float>(p.x)));
    store(kVolumeA + 4, bits(static_cast<float>(p.y)));
    store(kVolumeA + 8, bits(static_cast<float>(p.z)));
    call(symbols::sym_col_ground, {kVolumeA, kVolumeA + 16});
    return real(kVolumeA + 16);
  }
  u32 size_ = 0;
};

// Joins four bytes, lowest first, whatever the host's own byte order, to match the words the guest
// loads. A tail shorter than four bytes is dropped.
std::vector<u32> file_words(const std::vector<kelprun::u8>& bytes) {
  std::vector<u32> out(bytes.size() / 4);
  for (std::size_t i = 0; i < out.size(); ++i)
    for (int k = 0; k < 4; ++k) out[i] |= u32{bytes[4 * i + k]} << (8 * k);
  return out;
}

// Takes the image's real address because the pointers in it are absolute: the same file built at
// another address has other words. Normals may differ by 1e-5, while every other word must match
// bit for bit.
void expect_image(ColGuest& g, u32 image, const ColFile& f, bool copy) {
  const col_model::BuiltImage want = col_model::build_col(f, image, copy);
  const std::vector<u32> got = g.words(image, want.words.size());
  for (std::size_t i = 0; i < want.words.size(); ++i) {
    if (want.normal_words.count(i) != 0) {
      EXPECT_NEAR(std::bit_cast<float>(got[i]), std::bit_cast<float>(want.words[i]), 1e-5) << "normal word " << i;
    } else {
      EXPECT_EQ(got[i], want.words[i]) << "word " << i;
    }
  }
}

// Runs five files in both modes, each with a fresh guest so that no pool or heap state carries
// over. Covers the address, flag word, whole image, guard and final release.
TEST(StgColBuild, InPlaceAndCopyEqualTheHostBuild) {
  ColFile extra = two_mesh_room();
  extra.version = ColFile::kExtraVersion;
  extra.parts[1].flags = 0x20000;
  extra.parts[1].extra[0] = 0x77;
  ColFile old_flagged = two_mesh_room();
  old_flagged.parts[1].flags = 0x20000;  // the older version has no extra block
  ColFile sized = two_mesh_room();
  // The declared image size is 96 bytes above the written size, while start still passes the
  // file's real length.
  sized.image_size = static_cast<kelprun::i32>(write_col(two_mesh_room()).size() + 96);
  const std::vector<std::pair<std::string, ColFile>> files = {
      {"colours", two_mesh_room()}, {"no colour lists", two_mesh_room(false)}, {"an extra block", extra},
      {"the older version's flag", old_flagged}, {"a larger image size", sized}};
  for (const auto& [name, file] : files) {
    for (const u32 copy : {0u, 1u}) {
      SCOPED_TRACE(name + (copy ? " (copy)" : " (in place)"));
      ColGuest g;
      g.start(write_col(file));
      const u32 object = g.create(copy);
      ASSERT_NE(object, 0u);
      const u32 image = g.load(object + kObjectImage);
      EXPECT_EQ(image == kFile, copy == 0);
      EXPECT_EQ(g.load(object + kObjectFlags),
                0x1u | (copy ? 0x80000000u : 0u) | col_model::build_col(file, image, copy != 0).object_class);
      expect_image(g, image, file, copy != 0);
      EXPECT_TRUE(g.guard_intact());
      if (copy != 0) {
        // An in-place build writes its pointers into the file, so this holds for copies alone.
        EXPECT_EQ(g.words(kFile, g.size_ / 4), file_words(write_col(file))) << "a copy leaves the file";
      }
      // The object must be freed before col_stop, whose result of 0 is taken to mean that nothing
      // is still held.
      g.call(symbols::sym_StgColFree, {object});
      EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_col_stop, {})), 0) << "every block back";
    }
  }
}

TEST(StgColBuild, TrianglesAreClassedAndMerged) {
  ColGuest g;
  g.start(write_col(two_mesh_room()));
  const u32 object = g.create(0);
  ASSERT_NE(object, 0u);
  const col_model::BuiltImage want = col_model::build_col(two_mesh_room(), kFile, false);
  // The wall pair shares the edge (2, 0): the second becomes part of the first, a quad.
  const u32 walls = g.load(g.load(kFile + 32) + 48 + 44);
  // The mask 0xB keeps the merged, quad and wall bits, so the surface bits cannot affect the
  // check.
  EXPECT_EQ(g.load(walls + 32) & 0xB, 0x8u | 0x2u) << "the first wall is a quad";
  EXPECT_EQ(g.load(walls + 52 + 32) & 0x1, 0x1u) << "the second is merged into it";
  EXPECT_EQ(g.load(object + kObjectFlags), 0x41u) << "floors and walls: mixed";
  EXPECT_EQ(want.object_class, 0x40u);
  // Floors alone, walls alone.
  ColFile floor_only = two_mesh_room(), wall_only = two_mesh_room();
  floor_only.meshes.pop_back();
  // The wall's part has to go with its mesh, or it would point past the one mesh left and the file
  // would be refused.
  floor_only.parts.erase(floor_only.parts.begin() + 1);
  wall_only.meshes.erase(wall_only.meshes.begin());
  wall_only.parts = {wall_only.parts[1]};
  // With the floor mesh erased the wall is mesh 0. Its vertex and colour lists keep index 1, since
  // the lists were not touched.
  wall_only.parts[0].mesh = 0;
  for (const auto& [file, klass] : {std::pair{floor_only, 0x10u}, std::pair{wall_only, 0x20u}}) {
    ColGuest one;
    one.start(write_col(file));
    const u32 o = one.create(0);
    ASSERT_NE(o, 0u);
    EXPECT_EQ(one.load(o + kObjectFlags), 0x1u | klass);
  }
}

TEST(StgColBuild, ColourLevelsOfEveryChannelValue) {
  const auto expected_level = [](u32 v) {
    // The highest value of each level, written out so that the check does not lean on the model's
    // formula. 26 is level 1 and 27 is level 2.
    const u32 tops[] = {0, 26, 51, 77, 102, 128, 153, 179, 204, 230, 255};
    for (u32 l = 0; l <= 10; ++l)
      if (v <= tops[l]) return l;
    return 10u;
  };
  ColGuest g;
  for (u32 v = 0; v < 256; ++v) EXPECT_EQ(g.call(symbols::sym_StgColLevel, {v}), expected_level(v)) << v;
  // One floor triangle a value for each channel, through the whole build.
  ColFile f;
  f.vertex_lists = {{{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}};
  std::vector<u32> colours;
  ColMeshRecord mesh{0, 0, {}, {}};
  // Makes 256 * 3 = 768 floor triangles on the same three vertices. They stay separate because
  // floors skip the merge step.
  for (u32 v = 0; v < 256; ++v) {
    for (const u32 shift : {0u, 8u, 16u}) {
      colours.push_back(v << shift);
      const kelprun::i32 c = static_cast<kelprun::i32>(colours.size() - 1);
      // All three corners carry one colour, so the average is exactly the value under test and the
      // other two channels are 0.
      mesh.triangles.push_back({{0, 1, 2}, {c, c, c}});
    }
  }
  f.colour_lists = std::vector<std::vector<u32>>{colours};
  f.meshes = {mesh};
  ColPartRecord part;
  part.mesh = 0;
  f.parts = {part};
  ColGuest built;
  built.start(write_col(f));
  const u32 object = built.create(1);
  ASSERT_NE(object, 0u);
  expect_image(built, built.load(object + kObjectImage), f, true);
}

TEST(StgColBuild, AFaultyFileBuildsNothing) {
  const std::vector<kelprun::u8> good = write_col(two_mesh_room());
  // Returns a fresh copy of the good file with one little-endian word replaced, so that each case
  // has a single fault.
  const auto with_word = [&](u32 offset, u32 value) {
    std::vector<kelprun::u8> bytes = good;
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<kelprun::u8>(value >> (8 * i));
    return bytes;
  };
  // Offsets in room(): lists at 40 (2 entries), vertices 56..152, colour table 152, colours
  // 168..184, meshes 184, triangles 280, parts 488.
  const struct {
    // The index cases use the first value out of range where they can: vertex 4 in a list of four,
    // list 2 of two, mesh 2 of two. The cut header has 36 of its 40 bytes.
    const char* what;
    std::vector<kelprun::u8> bytes;
  } cases[] = {
      {"a negative mesh count", with_word(4, 0xFFFFFFFF)},
      {"a huge vertex-list count", with_word(8, 0x7FFFFFFF)},
      {"a negative part count", with_word(16, 0x80000000)},
      {"a vertex list past the file", with_word(40, 0x10000000)},
      {"a negative vertex count", with_word(48, 0xFFFFFFF0)},
      {"a colour list past the file", with_word(152, 0x40000000)},
      {"a mesh's vertex list past the table", with_word(184 + 4, 2)},
      {"a mesh's colour list past the table", with_word(184 + 8, 7)},
      {"a triangle count past the file", with_word(184, 0x01000000)},
      {"a vertex index past its list", with_word(280 + 4, 4)},
      {"a negative colour index", with_word(280 + 16, 0xFFFFFFFF)},
      {"a part's mesh past the table", with_word(488 + 40, 2)},
      {"a part's mesh below -1", with_word(488 + 40, 0xFFFFFFFE)},
      {"a file cut short", std::vector<kelprun::u8>(good.begin(), good.end() - 8)},
      {"a header cut short", std::vector<kelprun::u8>(good.begin(), good.begin() + 36)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const u32 copy : {0u, 1u}) {
      ColGuest g;
      g.start(c.bytes);
      // Read after start, so the comparison covers what create alone does to the file.
      const std::vector<u32> before = g.words(kFile, c.bytes.size() / 4);
      EXPECT_EQ(g.create(copy), 0u);
      EXPECT_EQ(g.words(kFile, c.bytes.size() / 4), before) << "the file is left as it was";
      EXPECT_TRUE(g.guard_intact());
      // The object went back: all 64 can still be taken.
      for (int i = 0; i < 64; ++i) ASSERT_NE(g.call(symbols::sym_StgColAllocObject, {}), 0u) << i;
      // This must fail, which shows that the 64 above were the whole pool and not part of a larger
      // one.
      EXPECT_EQ(g.call(symbols::sym_StgColAllocObject, {}), 0u) << "the 65th";
    }
  }
}

// After the first build the file holds absolute addresses, so treating them as file offsets again
// would ruin the image. Both objects stay alive on the same words.
TEST(StgColBuild, ASecondBuildInPlaceUsesTheImageAsItStands) {
  ColGuest g;
  g.start(write_col(two_mesh_room()));
  ASSERT_NE(g.create(0), 0u);
  const std::vector<u32> built = g.words(kFile, g.size_ / 4);
  ASSERT_NE(g.create(0), 0u);
  EXPECT_EQ(g.words(kFile, g.size_ / 4), built);
  // A copy of the built image equals a copy of the file.
  const u32 copy = g.create(1);
  ASSERT_NE(copy, 0u);
  // The copy has its own address, so its pointers must lead into the copy and not back to the
  // image at kFile.
  expect_image(g, g.load(copy + kObjectImage), two_mesh_room(), true);
}

TEST(StgColBuild, AZeroAreaTriangleIsLeftOut) {
  ColFile f = two_mesh_room();
  f.meshes[0].triangles.push_back({{0, 1, 1}, {0, 0, 0}});  // two corners on one vertex
  // Becomes vertex 4, halfway between vertices 0 and 1, so triangle 0, 1, 4 has three different
  // corners and still no area.
  f.vertex_lists[0].push_back({1, 1, 0});
  f.meshes[0].triangles.push_back({{0, 1, 4}, {0, 0, 0}});  // three corners on one line
  ColGuest g;
  g.start(write_col(f));
  ASSERT_NE(g.create(0), 0u);
  const u32 triangles = g.load(g.load(kFile + 32) + 44);
  for (const u32 t : {2u, 3u}) {
    // Bits 0x4, 0x8 and 0x10 are the facings; a triangle without area must have none of them and
    // only bit 1.
    EXPECT_EQ(g.load(triangles + 52 * t + 32) & 0x1D, 0x1u) << "merged, no facing: triangle " << t;
    // Byte 48 is the z of the normal, which is set to (0, 0, 1) when no direction can be computed.
    EXPECT_EQ(g.real(triangles + 52 * t + 48), 1.0f);
  }
  expect_image(g, kFile, f, false);
}

// Two floors in two parts: the lower one (part 0) spans x 0..2, the upper one (part 1)
// x 1..3, at heights 1 and 2; a wall stands on x = 0.
ColFile two_floors() {
  ColFile f;
  f.vertex_lists = {{{0, 1, 0}, {2, 1, 0}, {2, 1, 2}, {0, 1, 2}}, {{1, 2, 0}, {3, 2, 0}, {3, 2, 2}, {1, 2, 2}},
                    {{0, 0, 0}, {0, 0, 2}, {0, 3, 2}}};
  ColMeshRecord low{0, 0, {}, {{{0, 2, 1}, {}}, {{0, 3, 2}, {}}}};
  ColMeshRecord high{1, 0, {}, {{{0, 2, 1}, {}}, {{0, 3, 2}, {}}}};
  // The wall's normal points to -x, and it stands on the lower floor's edge at x = 0.
  ColMeshRecord wall{2, 0, {}, {{{0, 1, 2}, {}}}};
  f.meshes = {low, high, wall};
  ColPartRecord p0, p1, p2;
  p0.mesh = 0, p1.mesh = 1, p2.mesh = 2;
  f.parts = {p0, p1, p2};
  return f;
}

TEST(StgColGroundHeight, TheLastPartUnderThePointAnswers) {
  ColGuest g;
  g.start(write_col(two_floors()));
  ASSERT_NE(g.create(1), 0u);
  // The points start at y = 5, above both floors. (1, 5, 1) lies on the lower floor's diagonal and
  // also on the upper floor's edge at x = 1, which counts as inside, so the answer is 2.
  const struct {
    col_model::V point;
    float height;
    const char* what;
  } cases[] = {
      {{0.5, 5, 0.5}, 1, "over the lower floor only"},
      {{1.5, 5, 0.5}, 2, "over both: the later part"},
      {{2.5, 5, 1.5}, 2, "over the upper floor only"},
      {{-0.05, 5, 1}, 1, "0.05 outside an edge still counts"},
      {{-0.2, 5, 1}, 0, "0.2 outside does not"},
      {{0.0, 5, 1.0}, 1, "over the wall's line: walls are never hit"},
      {{1, 5, 1}, 2, "on the shared edge of a part's triangles"},
      {{5, 5, 5}, 0, "nothing under the point"},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(g.ground(c.point), c.height) << c.what;
}

TEST(StgColBuild, PoolsRunOutAndEveryBlockComesBack) {
  ColGuest g;
  g.start(write_col(two_mesh_room()));
  std::vector<u32> objects;
  for (int i = 0; i < 64; ++i) objects.push_back(g.create(1));
  for (const u32 o : objects) ASSERT_NE(o, 0u);
  // The failed create must hold on to nothing, because only the 64 objects are freed before
  // col_stop has to return 0.
  EXPECT_EQ(g.create(1), 0u) << "the 65th object";
  for (const u32 o : objects) g.call(symbols::sym_StgColFree, {o});
  EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_col_stop, {})), 0);
}

}  // namespace
}  // namespace fighters_test
