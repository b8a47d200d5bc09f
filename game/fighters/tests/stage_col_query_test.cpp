// Stage collision queries: candidate gathering (the table's nearest, class skips, the height
// limit, the side test) and the ready-made sphere moves in a walled room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "col_fixtures.h"
#include "col_guest_area.h"
#include "fighters_guest.h"
#include "talvok/asset_writer/col_writer.h"
#include "talvok/seq_asm/seq_asm.h"

namespace fighters_test {
namespace {

using col_fixtures::nine_walls;
using col_fixtures::room;
using talvok::asset_writer::ColFile;

// Leaves 256 bytes for inputs; the largest block written at kArgs here takes 56.
constexpr u32 kOut = kArgs + 0x100;

// Loads one collision file and makes an object from it, then wraps the queries so that tests can
// pass plain points. The wrappers share the argument area at kArgs, each overwriting the last
// one's inputs, so a query's inputs must be written right before its call.
class QueryGuest : public FightersGuest {
 public:
  explicit QueryGuest(const ColFile& file) {
    const std::vector<kelprun::u8> bytes = talvok::asset_writer::write_col(file);
    guest().runtime().memory.copy_in(kFile, bytes);
    call(symbols::sym_col_start, {0x40000, kFile, static_cast<u32>(bytes.size())});
    // Stays 0 when the object can't be made, which the tests check before they query.
    object_ = call(symbols::sym_StgColCreateFromData, {kFile, 1, 0});
  }
  u32 object() const { return object_; }
  void put_vec(u32 at, col_model::V v) {
    store(at, bits(static_cast<float>(v.x)));
    store(at + 4, bits(static_cast<float>(v.y)));
    store(at + 8, bits(static_cast<float>(v.z)));
  }
  // Inputs lie one after another: start, end at +12, reach at +24, radius at +28. On a contact
  // kOut holds the point, the normal at +12 and the triangle at +24.
  u32 move(u32 kind, col_model::V start, col_model::V end, float reach, float radius) {
    put_vec(kArgs, start);
    put_vec(kArgs + 12, end);
    store(kArgs + 24, bits(reach));
    store(kArgs + 28, bits(radius));
    return call(symbols::sym_col_move, {kind, kArgs, kArgs + 12, 0, kOut, kArgs + 24});
  }
  // The limit is a pointer so that having none differs from a limit of 0: the third argument says
  // whether the word at +16 counts. The answer is the number of candidates.
  u32 gather(bool walls, col_model::V point, float reach, const float* limit = nullptr, u32 skip = 0) {
    put_vec(kArgs, point);
    store(kArgs + 12, bits(reach));
    store(kArgs + 16, bits(limit != nullptr ? *limit : 0.0f));
    return call(symbols::sym_col_gather, {walls ? 1u : 0u, skip, limit != nullptr ? 1u : 0u, kArgs, kArgs + 12});
  }
  // The push-out sweep against triangle `triangle` of mesh `mesh` (part `mesh` holds it) of two
  // spheres: the probe and one more, both of radius 0.5; the probe count it answers.
  u32 sweep_b(u32 mesh, u32 triangle, col_model::V start, col_model::V end, col_model::V probe,
              col_model::V sample, u32 probes) {
    // Parts are 84 bytes, meshes 48 and triangles 52, so mesh 1's part starts 84 bytes into the
    // part table and its triangles come from the pointer at 48 + 44.
    const u32 part = load(kFile + 36) + 84 * mesh, triangles = load(load(kFile + 32) + 48 * mesh + 44);
    put_vec(kArgs, start);
    put_vec(kArgs + 12, end);
    put_vec(kArgs + 24, probe);
    put_vec(kArgs + 36, sample);
    // One radius for each sphere, in the order of their centres.
    store(kArgs + 48, bits(0.5f));
    store(kArgs + 52, bits(0.5f));
    return call(symbols::sym_col_sweep_b, {part, triangles + 52 * triangle, kArgs, probes});
  }
  // The triangles of channel 1's used candidates, as indices into mesh 0's triangles.
  std::vector<u32> candidates() {
    // The table has 8 entries of 20 bytes: bit 0 of the first word marks an entry as used, and the
    // word at +16 is the triangle's address. An address 104 bytes past the first triangle gives
    // index 2. The indices come out in table order and mean something only for mesh 0.
    const u32 table = call(symbols::sym_StgColCandidates, {1});
    const u32 triangles = load(load(kFile + 32) + 44);
    std::vector<u32> out;
    for (u32 i = 0; i < 8; ++i)
      if (load(table + 20 * i) & 1) out.push_back((load(table + 20 * i + 16) - triangles) / 52);
    return out;
  }

 private:
  u32 object_ = 0;
};

TEST(StgColGather, TheTableKeepsTheNearestAndSkipsByClassHeightAndSide) {
  QueryGuest g(nine_walls());
  ASSERT_NE(g.object(), 0u);
  EXPECT_EQ(g.gather(true, {0.1, 0.5, 0}, 20), 8u);
  std::vector<u32> got = g.candidates();
  // The check is about which walls were kept, not the order of the table's entries.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7})) << "the ninth, farthest wall is dropped";
  EXPECT_EQ(g.gather(true, {0.1, 0.5, 0}, 2.0f), 3u) << "reach 2 from x 0.1: the walls at 1, 1.5 and 2 (its centre 1.91 away)";
  EXPECT_EQ(g.gather(false, {0.1, 0.5, 0}, 20), 0u) << "a walls-only object has no floors";
  // The limit includes equality: walls reaching exactly 1.0 are kept, and 1.5 leaves none.
  const float at_top = 1.0f, above = 1.5f;
  EXPECT_EQ(g.gather(true, {0.1, 0.5, 0}, 20, &at_top), 8u);
  EXPECT_EQ(g.gather(true, {0.1, 0.5, 0}, 20, &above), 0u) << "no corner at or above 1.5";
  EXPECT_EQ(g.gather(true, {-20, 0.5, 0}, 40), 0u) << "every centre lies on the far side of the origin";
  EXPECT_EQ(g.gather(true, {0.1, 0.5, 0}, 20, nullptr, 0x8), 0u) << "the skip mask";
}

// Kind 0 is tried on a single wall, kind 2 in a corner and kind 1 on the floor. A fresh guest for
// each case keeps one case's contacts out of the next.
TEST(StgColMoveSphere, TheThreeMovesInAWalledRoom) {
  struct Case {
    std::string name;
    u32 kind;
    col_model::V start, end;
    u32 result;
    col_model::V point, normal;
  };
  // The wall is at x = 5, so a sphere of 0.5 ends with its centre at 4.5, from either side. In the
  // corner the sphere sits 0.3 too deep in both walls but is moved 0.3 in all, along the diagonal:
  // 0.3 / 1.414214 = 0.212132 on each axis, and 4.8 - 0.212132 = 4.587868. The floor case rises
  // from 0.3 to the radius, 0.5.
  const std::vector<Case> cases = {
      {"a sphere against a wall is pushed off it", 0, {4.8, 1, 0}, {0, 1, 0}, 1, {4.5, 1, 0}, {-1, 0, 0}},
      {"a sphere through a wall comes back to its front", 0, {5.2, 1, 0}, {0, 1, 0}, 1, {4.5, 1, 0}, {-1, 0, 0}},
      {"in a corner both walls push", 2, {4.8, 1, 4.8}, {0, 1, 0}, 1, {4.587868, 1, 4.587868}, {-1, 0, 0}},
      {"a wall with the reference point behind it makes no contact", 0, {4.8, 1, 0}, {10, 1, 0}, 0, {}, {}},
      {"a move shorter than 0.005 makes none", 0, {4.8, 1, 0}, {4.8, 1, 0.002}, 0, {}, {}},
      {"a sphere sunk in the floor rises onto it", 1, {1, 0.3, 1}, {1, 5, 1}, 1, {1, 0.5, 1}, {0, 1, 0}},
      {"far from every wall", 0, {0, 1, 0}, {0.5, 1, 0}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueryGuest g(room());
    ASSERT_NE(g.object(), 0u);
    ASSERT_EQ(g.move(c.kind, c.start, c.end, 0.5f, 0.5f), c.result);
    // Without a contact the output area is not compared.
    if (c.result == 0) continue;
    const col_model::V p = g.vec(kOut), n = g.vec(kOut + 12);
    EXPECT_NEAR(p.x, c.point.x, 1e-5);
    EXPECT_NEAR(p.y, c.point.y, 1e-5);
    EXPECT_NEAR(p.z, c.point.z, 1e-5);
    EXPECT_NEAR(n.x, c.normal.x, 1e-5);
    EXPECT_NEAR(n.y, c.normal.y, 1e-5);
    EXPECT_NEAR(n.z, c.normal.z, 1e-5);
    EXPECT_NE(g.load(kOut + 24), 0u) << "the contact triangle";
  }
}

// The same start at x = 3 is tried with two radii, so only the radius can change the answer.
TEST(StgColSweepSphere, TheRadiusIsBothReachAndSampleRadius) {
  struct Case {
    std::string name;
    float radius;
    col_model::V from, to;
    u32 result;
    col_model::V point;
  };
  // From x = 3 the wall is 2 away: a radius of 3 reaches it and puts the centre at 5 - 3 = 2,
  // while 0.5 gets only to 3.5.
  const std::vector<Case> cases = {
      {"a sphere of 0.5 against the wall", 0.5f, {4.8, 1, 0}, {0, 1, 0}, 1, {4.5, 1, 0}},
      {"a sphere of 3 reaches the wall 2 away", 3.0f, {3, 1, 0}, {0, 1, 0}, 1, {2, 1, 0}},
      {"a sphere of 0.5 does not", 0.5f, {3, 1, 0}, {0, 1, 0}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueryGuest g(room());
    g.put_vec(kArgs, c.from);
    g.put_vec(kArgs + 12, c.to);
    g.store(kArgs + 24, bits(c.radius));
    // The one radius word stands in for the separate reach and radius that move passes.
    ASSERT_EQ(g.call(symbols::sym_col_sweep_sphere, {kArgs + 24, kArgs, kArgs + 12, kOut}), c.result);
    if (c.result == 0) continue;
    const col_model::V p = g.vec(kOut), n = g.vec(kOut + 12);
    EXPECT_NEAR(p.x, c.point.x, 1e-5);
    EXPECT_NEAR(n.x, -1.0, 1e-6);
  }
}

// The menus' ground test (script group 55/11): form 0 a sphere of 3 from q toward p, form 1 the
// ground under q within a hundredth of C (50: half a unit) of q's height, or no ground at all.
TEST(StgColSweepSphere, TheScriptsGroundTestTakesTheSweepOrTheGroundUnderAPoint) {
  namespace sa = talvok::seq_asm;
  // Declares just the two instructions that the small programs below use.
  const auto forms = sa::parse_forms("ground_test,55,11,2ow\nend_thread,0,1,\n");
  struct Case {
    std::string name;
    u32 form;
    col_model::V p, q;
    u32 result;
  };
  // In form 0 the wall at x = 5 is 2 from the first q and 5 from the second, against a radius of
  // 3. Form 1 looks only at q, so p stays at zero; a missing floor counts as a pass, unlike a
  // floor that is too far below.
  const std::vector<Case> cases = {
      {"the sphere meets the wall", 0, {0, 1, 0}, {3, 1, 0}, 1},
      {"the sphere meets nothing", 0, {0.5, 1, 0}, {0, 1, 0}, 0},
      {"the ground 0.3 below", 1, {}, {1, 0.3, 1}, 1},
      {"the ground 0.8 below", 1, {}, {1, 0.8, 1}, 0},
      {"no ground under the point", 1, {}, {40, 0.8, 40}, 1},
  };
  constexpr u32 kProgram = kArgs + 0x200;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The form number is written into the program text, so each case is assembled anew.
    const std::string text = ".program threads=1 globals=0 stack=4\n  ground_test r2, r3, r4, " +
                             std::to_string(c.form) + "\n  end_thread\n";
    const std::vector<kelprun::u8> program = sa::assemble(text, forms).bytes;
    QueryGuest g(room());
    g.put_vec(kArgs, c.p);
    g.put_vec(kArgs + 12, c.q);
    g.guest().runtime().memory.copy_in(kProgram, program);
    // The last argument is a float handed over as its raw bits; 50 hundredths allow a height
    // difference of 0.5.
    EXPECT_EQ(g.call(symbols::sym_col_run_script,
                     {kProgram, static_cast<u32>(program.size()), kArgs, kArgs + 12, bits(50.0f)}),
              c.result);
  }
}

// Looks at the contact record behind the move that starts past the wall, where the move test sees
// only the resulting point.
TEST(StgColMoveSphere, TheFarSideContactIsMarked) {
  QueryGuest g(room());
  ASSERT_EQ(g.move(0, {5.2, 1, 0}, {0, 1, 0}, 0.5f, 0.5f), 1u);
  const u32 contact = g.call(symbols::sym_StgColContacts, {1});
  // 0x195 is 0x100 + 0x80 + 0x10 + 0x5. The mask also lets 0x40 through, so an edge mark left set
  // would fail, while 0x8 and 0x20 are left out of the comparison.
  EXPECT_EQ(g.load(contact) & 0x1D5, 0x195u) << "valid, touched, far side, sweep-marked; its edge mark taken back";
  // The centre at 5.2 is 0.2 behind the wall, so coming back to the front takes 0.2 + 0.5 = 0.7.
  EXPECT_FLOAT_EQ(g.real(contact + 12), 0.7f) << "behind: distance + radius";
}

// The push-out form against the room's wall at x = 5 (mesh 1's first triangle, normal -x), the
// fighter at `start` pushed toward the origin: the second sphere is tested against the wall only
// when the probe touches it, but its crossing test runs first.
TEST(StgColSweepPartB, TheProbeGatesTheLaterSpheres) {
  struct Case {
    std::string name;
    col_model::V start, end, probe, sample;
    u32 probes_in, probes_out, flags;
    float depth;
    col_model::V normal;
  };
  // Depths follow from the second sphere's x: at 4.7 it is 0.3 in front of the wall, giving 0.5 -
  // 0.3 = 0.2, and at 5.3 it is 0.3 behind, giving 0.5 + 0.3 = 0.8. A probe count of 1 going in
  // comes back as 1 even though the probe is out of reach.
  const std::vector<Case> cases = {
      {"the probe stands on the wall: the second sphere fills the contact", {4.8, 1, 0}, {0, 0, 0}, {4.8, 1, 0},
       {4.7, 2, 0}, 0, 1, 0x115, 0.2f, {-1, 0, 0}},
      {"the probe is far: only the second sphere's crossing test marks it touched", {4.8, 1, 0}, {0, 0, 0},
       {3, 1, 0}, {4.7, 2, 0}, 0, 0, 0x10, 0, {}},
      {"a probe count given skips the probe", {4.8, 1, 0}, {0, 0, 0}, {3, 1, 0}, {4.7, 2, 0}, 1, 1, 0x115, 0.2f,
       {-1, 0, 0}},
      {"blocked (the end behind the wall): the probe's standing test alone runs", {4.8, 1, 0}, {10, 0, 0},
       {4.8, 1, 0}, {4.7, 2, 0}, 0, 1, 0, 0, {}},
      {"the probe crosses the wall; the second sphere behind it loses its edge mark", {5.2, 1, 0}, {0, 0, 0},
       {5.2, 1, 0}, {5.3, 2, 0}, 0, 1, 0x195, 0.8f, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueryGuest g(room());
    ASSERT_NE(g.object(), 0u);
    // Mesh 1's triangle 0 is the wall at x = 5.
    EXPECT_EQ(g.sweep_b(1, 0, c.start, c.end, c.probe, c.sample, c.probes_in), c.probes_out);
    const u32 contact = g.call(symbols::sym_StgColContacts, {1});
    EXPECT_EQ(g.load(contact), c.flags);
    // Flags of 0 or only 0x10 mean that no contact was filled in, so there is no depth or normal
    // to compare.
    if ((c.flags & 0x5) == 0) continue;
    EXPECT_NEAR(g.real(contact + 12), c.depth, 1e-5);
    const col_model::V n = g.vec(contact + 16);
    EXPECT_NEAR(n.x, c.normal.x, 1e-6);
    EXPECT_NEAR(n.y, c.normal.y, 1e-6);
    EXPECT_NEAR(n.z, c.normal.z, 1e-6);
  }
}

// The decision over hand-made contacts: edge contacts, sweep marks, the nearest point's choice
// by direction (front and far side, ties, the lone far side dropped) and the edge fall-back.
TEST(StgColDecide, EdgesMarksAndTheNearestPointsChoice) {
  // Contacts are written straight into the table, so each rule of the decision can be tried
  // without geometry that would produce it. In the flags 0x5 is a valid contact, 0x8 a discarded
  // one, 0x20 the chosen one, 0x40 an edge, 0x80 the far side and 0x100 a sweep mark.
  struct Contact {
    u32 flags;
    col_model::V normal;
    float depth;
  };
  struct Case {
    std::string name;
    u32 edges, nearest;
    col_model::V nearest_point;
    std::vector<Contact> contacts;
    u32 result;
    std::vector<u32> flags;
    float chosen_depth;  // the chosen contact's depth (its normal checked against `chosen_normal`)
    col_model::V chosen_normal;
  };
  // With the start at the origin and the nearest point at x = 1, kX points back at the start,
  // kFarX toward the end at x = 2, and kZ across both.
  const col_model::V kX{-1, 0, 0}, kZ{0, 0, 1}, kFarX{1, 0, 0};
  // The expected flags show the route taken. Under a sweep mark the unmarked 0x5 becomes 0xD,
  // while 0x1 was never valid and stays as it is. A choice adds 0x20 to the winner, 0x5 to 0x25,
  // and 0x8 to the valid losers. An edge deciding at once changes no flags at all.
  const std::vector<Case> cases = {
      {"no valid contact", 0, 0, {}, {{0x1, kX, 1}}, 0, {0x1}, 0, {}},
      {"an edge contact decides at once", 1, 0, {}, {{0x45, kX, 1}, {0x5, kZ, 1}}, 1, {0x45, 0x5}, 0, {}},
      {"a sweep mark discards the unmarked", 0, 0, {}, {{0x5, kX, 1}, {0x105, kZ, 1}, {0x1, kZ, 1}}, 1,
       {0xD, 0x105, 0x1}, 0, {}},
      {"the front contact facing the start is chosen and takes the nearest depth", 0, 1, {1, 0, 0},
       {{0x5, kZ, 1}, {0x5, kX, 1}}, 1, {0xD, 0x25}, 0.3f, kX},
      {"ties: the first", 0, 1, {1, 0, 0}, {{0x5, kX, 1}, {0x5, kX, 2}}, 1, {0x25, 0xD}, 0.3f, kX},
      {"a far-side contact is measured toward the end and keeps its own", 0, 1, {1, 0, 0},
       {{0x5, kZ, 1}, {0x85, kFarX, 0.7f}}, 1, {0xD, 0xA5}, 0.7f, kFarX},
      {"a lone far-side contact is dropped", 0, 1, {1, 0, 0}, {{0x85, kFarX, 0.7f}}, 0, {0x85}, 0, {}},
      {"no normal faces the start: an edge flag still decides", 0, 1, {1, 0, 0}, {{0x45, kFarX, 1}}, 1, {0x45}, 0,
       {}},
      {"the nearest point straight above the start chooses nothing", 0, 1, {0, 3, 0}, {{0x5, kX, 1}}, 0, {0x5}, 0,
       {}},
      {"no nearest point", 0, 0, {}, {{0x5, kX, 1}}, 0, {0x5}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QueryGuest g(room());
    ASSERT_NE(g.object(), 0u);
    // Eight records of 48 bytes, with the flags first, the depth at +12 and the normal at +16.
    const u32 table = g.call(symbols::sym_StgColContacts, {1});
    // Clearing the flag words is enough to empty the table, and has to happen before the case's
    // contacts go in.
    for (u32 i = 0; i < 8; ++i) g.store(table + 48 * i, 0);
    for (std::size_t i = 0; i < c.contacts.size(); ++i) {
      const u32 at = table + 48 * static_cast<u32>(i);
      g.store(at, c.contacts[i].flags);
      g.store(at + 12, bits(c.contacts[i].depth));
      g.put_vec(at + 16, c.contacts[i].normal);
    }
    // Start at the origin, end at x = 2, the nearest point's radius 0.5 at distance 0.2.
    g.store(kArgs, c.edges);
    g.store(kArgs + 4, 0);
    g.store(kArgs + 8, c.nearest);
    // A front contact that is chosen gets the depth 0.5 - 0.2 = 0.3 from these two words,
    // replacing the 1 or 2 stored in it; a far-side one keeps its 0.7.
    g.store(kArgs + 12, bits(0.2f));
    g.store(kArgs + 16, bits(0.5f));
    g.put_vec(kArgs + 20, c.nearest_point);
    g.put_vec(kArgs + 32, {0, 0, 0});
    g.put_vec(kArgs + 44, {2, 0, 0});
    EXPECT_EQ(g.call(symbols::sym_col_decide, {kArgs}), c.result);
    for (std::size_t i = 0; i < c.flags.size(); ++i) {
      const u32 at = table + 48 * static_cast<u32>(i);
      EXPECT_EQ(g.load(at), c.flags[i]) << "contact " << i;
      // Only the chosen contact has its depth and normal compared; for the others the flags are
      // the whole check.
      if ((c.flags[i] & 0x20) == 0) continue;
      EXPECT_NEAR(g.real(at + 12), c.chosen_depth, 1e-6);
      const col_model::V n = g.vec(at + 16);
      EXPECT_NEAR(n.x, c.chosen_normal.x, 1e-6);
      EXPECT_NEAR(n.z, c.chosen_normal.z, 1e-6);
    }
  }
}

}  // namespace
}  // namespace fighters_test
