// The melee pass on armed fighters: a contact resolved once with its combo counters, the
// eligibility rules, the combo counters' clamps; clashes by level with their chance draw.
#include <gtest/gtest.h>

#include "hit_field.h"

namespace battle_test {
namespace {

// Checks the guest's melee and clash passes on two fighters placed half a unit apart, each
// targeting the other. A test arms an attack, gives the defender a hurt sphere or an attack of its
// own, runs the pass for the first fighter, and reads back damage, combo counters, event words or
// pending stops. The arming has to come before the pass, which works on what it finds in memory.
// The eligibility rule and the combo counter are also called on their own.
constexpr u32 kSecondCount = 11136, kComboTotal = 11144, kTakenBefore = 11156, kDamageTaken = 11168;

struct MeleeField {
  BattleGuest g;
  u32 a, d;
  // Passing 0 puts the defender on the attacker's team, to check that team mates are not hit.
  explicit MeleeField(u32 d_team = 1) {
    a = g.add(0, 0);
    d = g.add(1, d_team);
    set_hit_rates(g);
    place(a, 0.0f);
    place(d, 0.5f);
    for (u32 f : {a, d}) {
      g.storef(f + kPower, 1.0f);
      g.store(f + kMaxLife, 1000);
      g.storef(f + 6996, 1.0f);
    }
    g.store(a + kTarget, d);
    g.store(d + kTarget, a);
  }
  void place(u32 f, float x) { place_body(g, f, x); }
  void arm(u32 f, float radius) { arm_medium_attack(g, f, radius); }
  // The radius travels as the float's bits. A failed ASSERT_EQ returns from this helper only, so
  // the calling test runs on.
  void hurt(u32 f, float radius) { ASSERT_EQ(g.call(symbols::sym_melee_hurt_sphere, {f, bits(radius)}), 1u); }
  void melee() { g.call(symbols::sym_BtlMeleePass, {a}); }
};

TEST(MeleePass, AContactIsResolvedOnceWithTheComboCounters) {
  MeleeField t;
  // The radii 0.4 and 0.3 add up to 0.7, more than the 0.5 between the bodies, so there is
  // contact.
  t.arm(t.a, 0.4f);
  t.hurt(t.d, 0.3f);
  t.melee();
  EXPECT_EQ(t.g.sload(t.d + kPending), 100);
  EXPECT_EQ(t.g.sload(t.d + kHitsTaken), 1);
  EXPECT_EQ(t.g.sload(t.d + kTakenBefore), 0);
  EXPECT_EQ(t.g.sload(t.a + kComboHits), 1);
  EXPECT_EQ(t.g.sload(t.a + kSecondCount), 1);
  EXPECT_EQ(t.g.sload(t.a + kComboTotal), 100);
  EXPECT_EQ(t.g.sload(t.a + kLastDamage), 100);
  EXPECT_EQ(t.g.sload(t.d + kDamageTaken), 100);
  EXPECT_EQ(t.g.sload(t.d + kReactionCount), 2) << "a medium hit's reaction count";
  EXPECT_EQ(t.g.sload(t.d + kJuggles), 0) << "on the ground";
  t.melee();
  EXPECT_EQ(t.g.sload(t.d + kPending), 100) << "hit this frame already";
}

TEST(MeleePass, NoContactNoHit) {
  struct Case {
    const char* name;
    u32 d_team;
    float d_x, radius;
    u32 lock;
  };
  // Each row changes one thing the hit needs: distance 2.0 is beyond the radii's 0.7, team 0 is
  // the attacker's own, and lock 4 is set while the fighters are in reach.
  for (const Case& c : {Case{"apart", 1, 2.0f, 0.3f, 0}, Case{"same team", 0, 0.5f, 0.3f, 0},
                        Case{"event lock", 1, 0.5f, 0.3f, 4}}) {
    MeleeField t(c.d_team);
    t.place(t.d, c.d_x);
    t.arm(t.a, 0.4f);
    t.hurt(t.d, c.radius);
    t.g.store(t.d + kEventLock, c.lock);
    t.melee();
    EXPECT_EQ(t.g.sload(t.d + kPending), 0) << c.name;
    EXPECT_EQ(t.g.sload(t.a + kComboHits), 0) << c.name;
  }
}

TEST(MeleePass, Eligibility) {
  struct Case {
    const char* name;
    // field is a byte offset into the defender, 0 meaning no store; the flags go into the
    // attacker's set.
    u32 field, value, flags_a, flags_b;
    int32_t mode;
    bool can;
  };
  // Mode 1 lets through the flags A 0x10 attack that mode 0 refuses. In flags B, adding 0x10 to a
  // grab's 0x8 lifts the refusal on a lying defender.
  const Case cases[] = {
      {"plain", 0, 0, 0, 0, 0, true},
      {"already hit this frame", 540, 0x200, 0, 0, 0, false},
      {"protected counter lets it", 11260, 3, 0, 0, 0, true},
      {"removed", 528, 0x80, 0, 0, 0, false},
      {"flags B 0x10000", 0, 0, 0, 0x10000, 0, false},
      {"low attack on a standing defender", 0, 0, 0x10, 0, 0, false},
      {"air-only on an airborne defender", 540, 0x4, 0x80, 0, 0, false},
      {"a grab on a lying defender", 532, 0x200000, 0, 0x8, 0, false},
      {"a striking grab on a lying defender", 532, 0x200000, 0, 0x18, 0, true},
      {"clash with status flag 0x100 clear", 0, 0, 0x10, 0, 1, true},
  };
  for (const Case& c : cases) {
    MeleeField t;
    const u32 s = t.a + kSet;
    if (c.field != 0) t.g.store(t.d + c.field, c.value);
    // The counter at +11260 overrides the already-hit bit 0x200, so the row needs both; without
    // the bit it would prove no more than the plain case.
    if (c.field == 11260) t.g.store(t.d + 540, 0x200);
    t.g.store(s + kFlagsA, c.flags_a);
    t.g.store(s + kFlagsB, c.flags_b);
    EXPECT_EQ(t.g.call(symbols::sym_BtlCanSetHit, {static_cast<u32>(c.mode), t.a, s, t.d}) != 0, c.can) << c.name;
  }
}

TEST(MeleePass, ComboCountersClampAndClear) {
  MeleeField t;
  t.g.store(t.a + kComboHits, 998);
  t.g.store(t.a + kComboTotal, 99990);
  // 998 + 5 stops at 999 and 99990 + 100 at 99999; the -9999 below then takes both hit counts
  // under zero, where they stop at 0.
  t.g.call(symbols::sym_BtlAddComboHits, {t.a, 5, 100});
  EXPECT_EQ(t.g.sload(t.a + kComboHits), 999);
  EXPECT_EQ(t.g.sload(t.a + kComboTotal), 99999);
  t.g.call(symbols::sym_BtlAddComboHits, {t.a, static_cast<u32>(-9999), 0});
  EXPECT_EQ(t.g.sload(t.a + kComboHits), 0);
  EXPECT_EQ(t.g.sload(t.a + kSecondCount), 0);
}

TEST(MeleePass, ClashesByLevelAndChance) {
  // Equal levels 1: the clash event when the draw of 0-254 is below 0x80, else both stop 5
  // frames; both sets with flags B 0x1000000 always the event; a higher level wins.
  for (u32 seed : {3u, 11u, 12345u, 99u}) {
    MeleeField t;
    t.arm(t.a, 0.4f);
    t.arm(t.d, 0.4f);
    t.g.store(t.a + kSet + kLevel, 1);
    t.g.store(t.d + kSet + kLevel, 1);
    t.g.store(symbols::sym_GameMath + kSeed, seed);
    // Draws once to learn the number and the seed that follows, then the old seed is put back so
    // that the clash pass draws the same number. A pass that drew more or less often would leave
    // another seed.
    const int32_t r = static_cast<int32_t>(t.g.call(symbols::sym_game_rand_range, {0, 255}));
    const u32 after = t.g.load(symbols::sym_GameMath + kSeed);
    t.g.store(symbols::sym_GameMath + kSeed, seed);
    t.g.call(symbols::sym_BtlClashPass, {t.a});
    EXPECT_EQ(t.g.load(symbols::sym_GameMath + kSeed), after) << seed;
    const bool event = 0x80 > r;
    EXPECT_EQ(t.g.sload(symbols::sym_GameEventBlock + kEvent), event ? 7 : 0) << seed << " r " << r;
    EXPECT_EQ(t.g.sload(t.a + kStopAPending), event ? 0 : 5) << seed;
    EXPECT_EQ(t.g.sload(t.d + kStopAPending), event ? 0 : 5) << seed;
    EXPECT_EQ(t.g.load(t.a + kSet + kSetState) & 0x1, 0u) << "both sets are reset";
  }
  {
    MeleeField t;
    t.arm(t.a, 0.4f);
    t.arm(t.d, 0.4f);
    for (u32 f : {t.a, t.d}) t.g.store(f + kSet + kFlagsB, 0x1000000);
    t.g.call(symbols::sym_BtlClashPass, {t.a});
    EXPECT_EQ(t.g.sload(symbols::sym_GameEventBlock + kEvent), 7);
    EXPECT_EQ(t.g.sload(symbols::sym_GameEventBlock + kEvent + 8), 0) << "A first";
    EXPECT_EQ(t.g.sload(symbols::sym_GameEventBlock + kEvent + 12), 1);
    EXPECT_EQ(t.g.sload(t.a + kAction + 12), 512) << "the clash action requested";
  }
  {
    MeleeField t;
    t.arm(t.a, 0.4f);
    t.arm(t.d, 0.4f);
    t.g.store(t.a + kSet + kLevel, 2);
    t.g.store(t.d + kSet + kLevel, 0);
    // Unequal levels are settled without chance, so the seed must not move. Both fighters still
    // get a stop, 3 frames instead of the 5 of an even clash.
    const u32 seed = t.g.load(symbols::sym_GameMath + kSeed);
    t.g.call(symbols::sym_BtlClashPass, {t.a});
    EXPECT_EQ(t.g.load(symbols::sym_GameMath + kSeed), seed) << "no draw";
    EXPECT_EQ(t.g.load(t.a + kSet + kSetState) & 0x1, 0x1u) << "the winner's set stays";
    EXPECT_EQ(t.g.load(t.d + kSet + kSetState) & 0x1, 0u);
    EXPECT_EQ(t.g.sload(t.a + kStopAPending), 3);
    EXPECT_EQ(t.g.sload(t.d + kStopAPending), 3);
  }
}

}  // namespace
}  // namespace battle_test
