// Collision volumes: contacts of spheres and capsules against hand-worked points, normals and
// depths, and the scene's volumes on scaled parts in their first free slots.
#include <gtest/gtest.h>

#include <string>

#include "scn_guest.h"

namespace scn_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// Scratch addresses in the guest's argument area: 0x40 bytes for each volume, enough for the 44 of
// a capsule, then the contact, then two 4x4 matrices of 0x40 bytes each.
constexpr u32 kA = ui2d_test::Ui2dGuest::kArgs + 0x400, kB = kA + 0x40, kContactOut = kA + 0x80,
              kMatrices = kA + 0x100;

// A volume in words: a sphere on a translation matrix, or a capsule between fixed points.
struct Volume {
  u32 kind;
  Vec a, b;
  float radius;
  // Bit 0x1 makes a volume active and 0x2 testable. A contact needs both, and two of the cases
  // leave out one each.
  u32 flags = 0x3;
};

void write(ScnGuest& g, u32 at, u32 matrix_at, const Volume& v) {
  g.set(at, v.kind);
  g.set(at + 4, v.flags);
  if (v.kind == 2) {
    // Both matrix addresses are 0, so the ends are taken as world points.
    g.set(at + 8, 0);
    g.set(at + 12, 0);
    g.set_vec(at + 16, v.a);
    g.set_vec(at + 28, v.b);
    g.set_real(at + 40, v.radius);
    return;
  }
  // Elements 0, 5, 10 and 15 are the diagonal, which gives the identity. The centre goes into the
  // translation at byte 48 and the local point stays 0, so the sphere is in its place only if the
  // matrix is applied.
  for (u32 i = 0; i < 16; ++i) g.set_real(matrix_at + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
  g.set_vec(matrix_at + 48, v.a);
  g.set(at + 8, matrix_at);
  g.set_vec(at + 12, {0, 0, 0});
  g.set_real(at + 24, v.radius);
}

TEST(ColTestContact, SpheresAndCapsulesGiveTheirContacts) {
  struct Case {
    std::string name;
    Volume a, b;
    bool touch;
    Vec point, normal;
    float depth;
    u32 flags;
  };
  const Volume capsule_x = {2, {-1, 0, 0}, {1, 0, 0}, 0.4f};
  // The normal leads from the first volume to the second, so swapping a pair turns it round and
  // leaves the point alone. For spheres the depth is the radii less the distance, 0.2 - 0.15 =
  // 0.05; for two capsules the distance is squared, 0.6 - 0.16 = 0.44. A shared centre has no
  // direction, so the normal is (0, 1, 0) and the flags word 1.
  const std::vector<Case> cases = {
      {"spheres apart", {1, {0, 0, 0}, {}, 0.1f}, {1, {0.3f, 0, 0}, {}, 0.1f}, false, {}, {}, 0, 0},
      {"spheres overlapping", {1, {0, 0, 0}, {}, 0.1f}, {1, {0.15f, 0, 0}, {}, 0.1f}, true, {0.075f, 0, 0},
       {1, 0, 0}, 0.05f, 0},
      {"spheres on one centre", {1, {1, 1, 1}, {}, 0.1f}, {1, {1, 1, 1}, {}, 0.2f}, true, {1, 1, 1}, {0, 1, 0},
       0.3f, 1},
      {"sphere over a capsule's middle", {1, {0, 0.5f, 0}, {}, 0.2f}, capsule_x, true,
       {-0.110554f, 0.333333f, 0}, {-0.552771f, -0.833333f, 0}, 0.1f, 0},
      {"the same pair swapped", capsule_x, {1, {0, 0.5f, 0}, {}, 0.2f}, true, {-0.110554f, 0.333333f, 0},
       {0.552771f, 0.833333f, 0}, 0.1f, 0},
      {"crossing capsules", {2, {0, 0, 0}, {1, 0, 0}, 0.3f}, {2, {0.5f, 0.4f, -1}, {0.5f, 0.4f, 1}, 0.3f}, true,
       {0.5f, 0.2f, 0}, {0, 1, 0}, 0.44f, 0},
      {"capsules 0.7 apart touch by the squared distance", {2, {0, 0, 0}, {1, 0, 0}, 0.3f},
       {2, {0.5f, 0.7f, -1}, {0.5f, 0.7f, 1}, 0.3f}, true, {0.5f, 0.35f, 0}, {0, 1, 0}, 0.6f - 0.49f, 0},
      {"capsules 0.8 apart", {2, {0, 0, 0}, {1, 0, 0}, 0.3f}, {2, {0.5f, 0.8f, -1}, {0.5f, 0.8f, 1}, 0.3f}, false,
       {}, {}, 0, 0},
      {"an inactive sphere", {1, {0, 0, 0}, {}, 0.1f, 0x2}, {1, {0, 0, 0}, {}, 0.1f}, false, {}, {}, 0, 0},
      {"an untestable sphere", {1, {0, 0, 0}, {}, 0.1f, 0x1}, {1, {0, 0, 0}, {}, 0.1f}, false, {}, {}, 0, 0},
      {"a box", {3, {0, 0, 0}, {}, 0.1f}, {1, {0, 0, 0}, {}, 0.1f}, false, {}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnGuest g;
    write(g, kA, kMatrices, c.a);
    write(g, kB, kMatrices + 0x40, c.b);
    // The contact is eight words: flags, three for the point, three for the normal, and the depth
    // at byte 28.
    for (u32 i = 0; i < 8; ++i) g.set(kContactOut + 4 * i, 0);
    ASSERT_EQ(g.call(symbols::sym_ColTestContact, {kContactOut, kA, kB}), c.touch ? 1u : 0u);
    if (!c.touch) continue;
    EXPECT_EQ(g.word(kContactOut), c.flags);
    const Vec p = g.vec(kContactOut + 4), n = g.vec(kContactOut + 16);
    EXPECT_NEAR(p.x, c.point.x, 1e-4);
    EXPECT_NEAR(p.y, c.point.y, 1e-4);
    EXPECT_NEAR(p.z, c.point.z, 1e-4);
    EXPECT_NEAR(n.x, c.normal.x, 1e-4);
    EXPECT_NEAR(n.y, c.normal.y, 1e-4);
    EXPECT_NEAR(n.z, c.normal.z, 1e-4);
    EXPECT_NEAR(g.real(kContactOut + 28), c.depth, 1e-5);
  }
}

TEST(VolGetWorldSegment, EndsOfAnActiveCapsuleOnly) {
  ScnGuest g;
  for (u32 i = 0; i < 16; ++i) g.set_real(kMatrices + 4 * i, i % 5 == 0 ? 2.0f : 0.0f);
  g.set_vec(kMatrices + 48, {1, 2, 3});
  // The loop put 2 on all four diagonal places; the last has to be 1 again for a plain scale and
  // translation.
  g.set_real(kMatrices + 60, 1.0f);
  g.set(kA, 2);
  g.set(kA + 4, 0x3 | 0x8);
  g.set(kA + 8, kMatrices);
  g.set(kA + 12, kMatrices);
  g.set_vec(kA + 16, {1, 0, 0});
  // Through the matrix this end would have x = 2 * 5 + 1 = 11, but with 0x8 set the test wants the
  // bare translation, 1. The first end does go through it: 2 * 1 + 1 = 3.
  g.set_vec(kA + 28, {5, 5, 5});
  g.call(symbols::sym_VolGetWorldSegment, {kB, kB + 12, kA});
  EXPECT_EQ(g.real(kB), 3.0f) << "the offset through the matrix";
  EXPECT_EQ(g.real(kB + 12), 1.0f) << "the second end at the translation";
  g.set(kA + 4, 0x2);
  g.set_real(kB, 99.0f);
  g.call(symbols::sym_VolGetWorldSegment, {kB, 0, kA});
  EXPECT_EQ(g.real(kB), 99.0f) << "inactive: untouched";
}

TEST(ScnVolumes, PointsDividedByThePartScaleIntoFreeSlots) {
  ScnGuest g;
  const u32 part = g.parts(2);
  const u32 actor = g.call(symbols::sym_ScnActorNew, {part});
  g.set_real(part + 288, 200.0f);
  g.set_real(part + 320, 0.0f);
  g.op(kActorVolume, {actor, bits(0.2f), bits(0.1f), bits(0.3f), bits(0.05f)});
  const u32 sphere = actor + 436;
  EXPECT_EQ(g.word(sphere + 8), part + 704);
  EXPECT_FLOAT_EQ(g.real(sphere + 12), 0.1f);
  EXPECT_FLOAT_EQ(g.real(sphere + 16), 0.1f) << "a scale of 0 keeps the point";
  EXPECT_FLOAT_EQ(g.real(sphere + 20), 0.3f);
  EXPECT_FLOAT_EQ(g.real(sphere + 24), 0.05f);
  // Slot 0 is taken already, so radii 1 to 7 fill slots 1 to 7 and the sphere of radius 8 finds no
  // room. It must not replace an earlier one.
  for (int i = 0; i < 8; ++i) g.op(kActorVolume, {actor, 0, 0, 0, bits(1.0f + i)});
  EXPECT_FLOAT_EQ(g.real(sphere + 7 * 28 + 24), 7.0f) << "the eighth slot holds the seventh added";
  g.call(symbols::sym_ScnActorClearVolumes, {actor});
  // Landing in slot 0, with slot 1 at kind 0, shows that the clear emptied the slots.
  g.op(kActorVolume, {actor, 0, 0, 0, bits(9.0f)});
  EXPECT_FLOAT_EQ(g.real(sphere + 24), 9.0f);
  EXPECT_EQ(g.word(sphere + 28), 0u);

  const u32 item = g.call(symbols::sym_ScnItemNew, {part + kPartBytes});
  // Five capsules for four slots of 44 bytes: the one with radius 5 must leave the others as they
  // are.
  for (int i = 0; i < 5; ++i) g.op(kItemCapsule, {item, 0, 0, 0, 0, 0, bits(1.0f), 0, 0, bits(1.0f + i)});
  for (u32 slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(g.word(item + 140 + 44 * slot), 2u);
    EXPECT_FLOAT_EQ(g.real(item + 140 + 44 * slot + 40), 1.0f + slot);
  }
  g.op(kItemVolume, {g.item(1), 0, 0, 0, bits(1.0f)});
  EXPECT_EQ(g.word(g.item(1) + 140), 0u) << "an item without a part gets no volume";
}

// Records filled with any bytes (modes, counts, indexes and floats the scripts may write) run
// 60 frames of every step without a guest error, and the scene gives its blocks back.
TEST(ScnScene, RecordsOfAnyBytesRunSixtyFrames) {
  constexpr u32 kBytes = ui2d_test::Ui2dGuest::kArgs + 0x1000, kScratch = kBytes + 0x8000;
  // 0x7FC00000 is a NaN and 0x7F800000 infinity; 0x80000000 is negative zero as a float and the
  // lowest value as a signed integer. Each pattern's length divides the 0x400 words filled, so the
  // last repeat is a whole one.
  const std::vector<std::vector<u32>> patterns = {
      {0}, {0xFFFFFFFFu}, {bits(1.0f), 2, bits(-0.5f), 0x3FFF}, {0x7FC00000u, 0x7F800000u, 17, 0x80000000u},
      {bits(0.25f), 1, 4, 5, 3, 2, 0x2FFF, bits(3.0f)},
  };
  for (const std::vector<u32>& words : patterns) {
    ScnGuest g;
    for (u32 i = 0; i < 0x400; ++i) g.set(kBytes + 4 * i, words[i % words.size()]);
    for (u32 i = 0; i < 0x400; ++i) g.set_real(kScratch + 4 * i, (i % 5 == 0) ? 1.0f : 0.125f * (i % 3));
    const u32 heap = g.call(symbols::sym_ui2d_heap_used);
    const u32 parts = g.call(symbols::sym_scn_fuzz_scene);
    // The result is handed to the frames call below, so the test goes no further without it.
    ASSERT_NE(parts, 0u);
    EXPECT_EQ(g.call(symbols::sym_scn_fuzz_frames, {kBytes, 0x1000, 60, kScratch, parts}), 0u) << words[0];
    EXPECT_EQ(g.call(symbols::sym_ui2d_heap_used), heap + 2) << "the listener task and the parts stay; the records are freed";
  }
}

}  // namespace
}  // namespace scn_test
