// The body spheres of list B and the body push between fighters of different team lists.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

constexpr u32 kListB = 5196, kSphereFlags = 4;
constexpr u32 kOnOwnMatrix = 0x2000, kPushSphere = 0x200;

// Fighters without models whose one push sphere of radius 0.5 hangs on their own matrix at x.
struct Push {
  BattleGuest g;
  u32 offset = BattleGuest::kScratch;
  // The zero offset puts each sphere's centre exactly at its matrix's translation.
  Push() { g.store(offset, 0), g.store(offset + 4, 0), g.store(offset + 8, 0); }
  // Adds fighter i to the list `team` and returns its guest address. The position, the root and
  // the matrix must all hold the same x, since x() reads the position back while the sphere hangs
  // on the matrix.
  u32 place(u32 i, u32 team, float x) {
    const u32 f = g.add(i, team);
    g.storef(f + kPosition, x);
    g.storef(f + kRoot, x);
    // Steps of 20 bytes walk the diagonal of a 4 x 4 float matrix (+0, +20, +40, +60). With x at
    // +48, the first element of the last row, it becomes a move along x.
    for (u32 r = 0; r < 4; ++r) g.storef(f + kBodyMatrix + 20 * r, 1.0f);
    g.storef(f + kBodyMatrix + 48, x);
    EXPECT_EQ(g.call(symbols::sym_add_body_sphere, {f, 0, offset, kOnOwnMatrix | kPushSphere, bits(0.5f)}), 1u);
    return f;
  }
  float x(u32 f) { return g.real(f + kPosition); }
  void pass() { g.call(symbols::sym_ChrBodyPushPass, {}); }
};

TEST(BodyPush, AnOverlapOfPointTwoMovesEachByPointOne) {
  Push t;
  // The radii add up to 1.0 and the centres are 0.8 apart, so the overlap is 0.2. Each fighter
  // takes half, away from the other: 0 goes to -0.1 and 0.8 to 0.9.
  const u32 p = t.place(0, 0, 0.0f), r = t.place(1, 1, 0.8f);
  t.pass();
  EXPECT_NEAR(t.x(p), -0.1f, 1e-5f);
  EXPECT_NEAR(t.x(r), 0.9f, 1e-5f);
  EXPECT_EQ(t.g.load(p + k540) & 0x20, 0x20u);
  EXPECT_EQ(t.g.load(r + k540) & 0x20, 0x20u);
}

TEST(BodyPush, TheSharesOverrideInOrder) {
  struct Case {
    const char* name;
    u32 p552, r552, r568;
    float p_moves, r_moves;
  };
  // The two shares add up to the overlap of 0.2 in each case. In the last one r is held, which
  // alone would leave the whole push to p, but bit 0x8 of r's +568 is applied later and gives it
  // all to r.
  const Case cases[] = {
      {"the one held in place takes none", 0x800, 0, 0, 0.0f, 0.2f},
      {"both held: halves", 0x800, 0x800, 0, 0.1f, 0.1f},
      {"+568 0x8 takes it all, last rule", 0, 0x800, 0x8, 0.0f, 0.2f},
  };
  for (const Case& c : cases) {
    Push t;
    const u32 p = t.place(0, 0, 0.0f), r = t.place(1, 1, 0.8f);
    t.g.store(p + k552, c.p552);
    t.g.store(r + k552, c.r552);
    t.g.store(r + k568, c.r568);
    t.pass();
    // p stands on the lower side and is pushed towards negative x, so its sign is turned to
    // compare a distance.
    EXPECT_NEAR(-t.x(p), c.p_moves, 1e-5f) << c.name;
    EXPECT_NEAR(t.x(r) - 0.8f, c.r_moves, 1e-5f) << c.name;
  }
}

TEST(BodyPush, SameListsCompanionsAndOutsidersOfAnEventAreNotPushed) {
  struct Case {
    const char* name;
    u32 list_r, team_r, r_state, event_kind;
  };
  const Case cases[] = {
      {"the same team list", 0, 0, 0, 0},
      {"a companion of the same team", 1, 0, 0x8, 0},
      {"a third fighter during a kind-2 event", 1, 1, 0, 2},
  };
  for (const Case& c : cases) {
    Push t;
    const u32 p = t.place(0, 0, 0.0f), r = t.place(1, c.list_r, 0.8f);
    // The team word is written after place(), so it can differ from the list the fighter is in.
    // The companion case needs this: r is in list 1 but has team 0.
    t.g.store(r + kTeam, c.team_r);
    t.g.store(r + kState, c.r_state);
    if (c.event_kind != 0) {
      t.g.store(symbols::sym_GameEventBlock + 4, c.event_kind);
      t.g.store(symbols::sym_GameEventBlock + 4 + 8, 0);  // fighter A: slot 0
      // r sits in slot 1, so with slots 0 and 5 named it is outside the event while p is inside.
      t.g.store(symbols::sym_GameEventBlock + 4 + 12, 5);  // fighter B: another slot
    }
    t.pass();
    EXPECT_FLOAT_EQ(t.x(p), 0.0f) << c.name;
    EXPECT_FLOAT_EQ(t.x(r), 0.8f) << c.name;
  }
}

TEST(BodyPush, ListBTakesSixteenSpheresAndDropsTheMarkedOnes) {
  Push t;
  const u32 f = t.place(0, 0, 0.0f);
  // Without kOnOwnMatrix the sphere needs a joint of a model. The refusal must not use up a slot,
  // or the fifteen calls below could not all succeed.
  EXPECT_EQ(t.g.call(symbols::sym_add_body_sphere, {f, 4, t.offset, 0, bits(0.1f)}), 0u)
      << "no model: no joint matrix";
  // place() already took slot 0, so these fill slots 1 to 15. Only slot 3 carries the mark 0x1000.
  for (u32 i = 1; i < 16; ++i) {
    EXPECT_EQ(t.g.call(symbols::sym_add_body_sphere, {f, 0, t.offset, kOnOwnMatrix | (i == 3 ? 0x1000u : 0u),
                                                      bits(0.1f)}),
              1u);
  }
  EXPECT_EQ(t.g.call(symbols::sym_add_body_sphere, {f, 0, t.offset, kOnOwnMatrix, bits(0.1f)}), 0u)
      << "a seventeenth sphere";
  // The list adds 0x3 and 0x20 to the flags passed in, which gives 0x2223 for the sphere from
  // place().
  EXPECT_EQ(t.g.load(f + kListB + kSphereFlags), 0x3u | kOnOwnMatrix | kPushSphere | 0x20u);
  t.g.call(symbols::sym_VolDropMarkedB, {f});
  EXPECT_EQ(t.g.load(f + kListB + 28 * 3 + kSphereFlags) & 1, 0u) << "the marked sphere";
  EXPECT_EQ(t.g.load(f + kListB + 28 * 4 + kSphereFlags) & 1, 1u);
  EXPECT_EQ(t.g.call(symbols::sym_add_body_sphere, {f, 0, t.offset, kOnOwnMatrix, bits(0.1f)}), 1u)
      << "the freed slot takes it";
}

TEST(BodyPush, EachBulkOperationWorksOnEverySphereOfItsOwnListOnly) {
  // List A's sixteen slots of 28 bytes end exactly where list B begins (4748 + 448 = 5196), so an
  // operation on A that ran one slot too far would change B's first sphere.
  constexpr u32 kListA = 4748, kSphere = 28, kSphereKind = 1;
  // Slot flags before: active and testable, active only, free, marked active, marked free,
  // marked active only; the other ten slots alternately active and marked active.
  const u32 before[] = {0x3, 0x1, 0x0, 0x1003, 0x1002, 0x1001};
  const auto deactivate = [](u32 w) { return w & ~1u; };
  // Setting and clearing bit 0x2 touches active slots only: 0x1001 becomes 0x1003, while the free
  // 0x1002 stays as it is.
  const auto set_hit = [](u32 w) { return (w & 1) != 0 ? w | 2 : w; };
  const auto clear_hit = [](u32 w) { return (w & 1) != 0 ? w & ~2u : w; };
  // Dropping clears only the active bit and leaves the mark, so 0x1003 becomes 0x1002.
  const auto drop_marked = [](u32 w) { return (w & 0x1000) != 0 ? w & ~1u : w; };
  struct Case {
    u32 fn, list;
    u32 (*rule)(u32);
  };
  const Case cases[] = {
      {symbols::sym_VolDeactivateAllA, kListA, deactivate}, {symbols::sym_VolDeactivateAllB, kListB, deactivate},
      {symbols::sym_VolSetHitAllA, kListA, set_hit},         {symbols::sym_VolSetHitAllB, kListB, set_hit},
      {symbols::sym_VolClearHitAllA, kListA, clear_hit},     {symbols::sym_VolClearHitAllB, kListB, clear_hit},
      {symbols::sym_VolDropMarkedA, kListA, drop_marked},    {symbols::sym_VolDropMarkedB, kListB, drop_marked},
  };
  const auto flags_before = [&](u32 i) { return i < 6 ? before[i] : (i % 2 == 0 ? 0x3u : 0x1003u); };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = g.add(0, 0);
    for (u32 list : {kListA, kListB}) {
      for (u32 i = 0; i < 16; ++i) {
        g.store(f + list + kSphere * i, kSphereKind);
        g.store(f + list + kSphere * i + kSphereFlags, flags_before(i));
      }
    }
    g.call(c.fn, {f});
    // A null fighter must be accepted, and both lists must stay as the first call left them.
    g.call(c.fn, {0});
    for (u32 list : {kListA, kListB}) {
      for (u32 i = 0; i < 16; ++i) {
        // The other list must keep its flags bit for bit, which catches an operation working on
        // the wrong offset.
        const u32 want = list == c.list ? c.rule(flags_before(i)) : flags_before(i);
        EXPECT_EQ(g.load(f + list + kSphere * i + kSphereFlags), want)
            << "list " << (list == kListA ? "A" : "B") << " slot " << i << " after a call for list "
            << (c.list == kListA ? "A" : "B");
      }
    }
  }
}

TEST(BodyPush, EventPairMembersIncludeTheFirstFightersPartnerInKindEight) {
  BattleGuest g;
  const u32 a = g.add(0, 0), b = g.add(1, 1), partner = g.add(2, 0), other = g.add(3, 1);
  // Only a, the event's first fighter, is given a partner link. Kind 8 follows it and kind 2 does
  // not.
  g.store(a + kPartner, partner);
  g.store(symbols::sym_GameEventBlock + 4 + 8, 0);
  g.store(symbols::sym_GameEventBlock + 4 + 12, 1);
  for (const auto& [kind, partner_in] : {std::pair{8u, 1u}, std::pair{2u, 0u}}) {
    g.store(symbols::sym_GameEventBlock + 4, kind);
    EXPECT_EQ(g.call(symbols::sym_ChrInEventPair, {a}), 1u);
    EXPECT_EQ(g.call(symbols::sym_ChrInEventPair, {b}), 1u);
    EXPECT_EQ(g.call(symbols::sym_ChrInEventPair, {partner}), partner_in) << "kind " << kind;
    EXPECT_EQ(g.call(symbols::sym_ChrInEventPair, {other}), 0u);
  }
  // For a kind without a pair each fighter counts as a member, even one the event does not name,
  // but a null fighter still gives 0.
  g.store(symbols::sym_GameEventBlock + 4, 7);
  EXPECT_EQ(g.call(symbols::sym_ChrInEventPair, {other}), 1u) << "outside the paired kinds";
  EXPECT_EQ(g.call(symbols::sym_ChrInEventPair, {0}), 0u);
}

}  // namespace
}  // namespace battle_test
