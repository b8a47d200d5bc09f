// The shots' attack pass on a field of two fighters: the touching shots of an attacker merged
// into one resolved hit with their counters, the hit limit, the rules that stop every
// contact, the paired event's restriction, absorbing, and both directions of the whole pass.
#include <gtest/gtest.h>

#include <vector>

#include "shot_field.h"

namespace battle_test {
namespace {

constexpr u32 kSetDamage = kShotSet + 72, kSetRehit = kShotSet + 28;
constexpr u32 kAbsorbs = 0x2000000;

struct Pass : ShotField {
  Pass() {
    const float rates[] = {1.0f, 1.5f, 1.01f, 1.0f, 0.825f};
    for (u32 i = 0; i < 5; ++i) g.storef(symbols::sym_GameOptions + kOptionRates + 4 * i, rates[i]);
    for (u32 f : {a, d}) {
      for (u32 i = 0; i < 16; ++i) g.storef(f + kBodyMatrix + 4 * i, i % 5 == 0 ? 1.0f : 0.0f);
      g.storef(f + kPower, 1.0f);
      g.store(f + kMaxLife, 1000);
      g.storef(f + 6996, 1.0f);
      g.store(f + kState, g.load(f + kState) | 0x2);
    }
    g.storef(d + kBodyMatrix + 48, 0.5f);
    g.store(a + kTarget, d);
    g.store(d + kTarget, a);
    EXPECT_EQ(g.call(symbols::sym_melee_hurt_sphere, {d, bits(0.3f)}), 1u);
    life(100, 0);
    block(0, 0x4000, 0, 1.0f, 0, 1000);
  }
  // A still shot at the attacker's origin with one sphere of radius 0.4, the damage and limit.
  u32 shot(int32_t damage, float limit = 9.0f) {
    const u32 s = make(0);
    g.call(symbols::sym_shot_arm_sphere, {s, bits(0.4f), static_cast<u32>(damage)});
    g.storef(s + kShotHitLimit, limit);
    g.storef(s + kSetRehit, 0.0f);
    return s;
  }
  // One frame of the pass: the attacker's shots prepared (armed), then the pair.
  void pass() {
    g.call(symbols::sym_ChrShotsFramePrepare, {a});
    g.call(symbols::sym_attack_pass, {a, d});
  }
};

TEST(AttackPass, TouchingShotsReachTheResolverOnceAsOneMergedHit) {
  Pass one;
  const u32 single = one.shot(160);
  one.pass();
  const int32_t pending = one.g.sload(one.d + kPending);
  ASSERT_GT(pending, 0) << "a single shot of 160 lands";
  EXPECT_EQ(one.g.sload(one.d + kHitsTaken), 1);
  EXPECT_EQ(one.g.load(single + kShotLastHit), one.d);
  EXPECT_EQ(one.g.load(single + kShotState) & 0x1FF, 1u) << "event 1";

  Pass two;
  const u32 first = two.shot(100), second = two.shot(60);
  two.pass();
  EXPECT_EQ(two.g.sload(two.d + kPending), pending) << "100 + 60 resolved as one hit of 160";
  EXPECT_EQ(two.g.sload(two.d + kHitsTaken), 2) << "both shots count toward the combo";
  for (u32 s : {first, second}) {
    EXPECT_FLOAT_EQ(two.g.real(s + kShotHitsUsed), 1.0f);
    EXPECT_EQ(two.g.sload(s + kShotContacts), 1);
  }
}

// The pass tests a shot only near the box of the hurt volumes; the box of a sphere shot holds
// its previous place, where a touch moves it back.
TEST(AttackPass, AShotReachingTheBodyFromItsPreviousPlaceHitsThereInAndOutOfAPass) {
  struct Case {
    const char* what;
    float x, previous_x;  // the defender's hurt sphere of 0.3 is at x = 0.5, the shot's is 0.4
    bool hits;
  };
  const Case cases[] = {{"within reach at its previous place", 3.0f, 0.3f, true},
                        {"just within reach at its place", 1.19f, 3.0f, true},
                        {"out of reach at both", 3.0f, 1.21f, false}};
  for (const Case& c : cases) {
    for (bool kept : {false, true}) {
      Pass t;
      const u32 s = t.shot(10);
      t.g.call(symbols::sym_ChrShotsFramePrepare, {t.a});
      t.g.storef(t.task(s) + kTaskDrawn + 48, c.x);
      t.g.storef(s + kShotPosition, c.x);
      t.g.storef(s + kShotPrevious, c.previous_x);
      if (kept) t.g.call(symbols::sym_ShotRefreshPassBegin, {});
      t.g.call(symbols::sym_attack_pass, {t.a, t.d});
      if (kept) t.g.call(symbols::sym_ShotRefreshPassEnd, {});
      const char* how = kept ? "kept boxes" : "no pass";
      EXPECT_FLOAT_EQ(t.g.real(s + kShotHitsUsed), c.hits ? 1.0f : 0.0f) << c.what << ", " << how;
      EXPECT_EQ(t.g.sload(t.d + kHitsTaken), c.hits ? 1 : 0) << c.what << ", " << how;
      const float at = c.hits && c.previous_x < c.x ? c.previous_x : c.x;
      EXPECT_FLOAT_EQ(t.pos(s, 0), at) << c.what << ", " << how;
      EXPECT_FLOAT_EQ(t.g.real(t.task(s) + kTaskDrawn + 48), at) << c.what << ", " << how << ": drawn there";
    }
  }
}

TEST(AttackPass, AShotWithAHitLimitOfThreeEndsOnItsThirdHit) {
  Pass t;
  const u32 s = t.shot(10, 3.0f);
  for (int n = 1; n <= 3; ++n) {
    t.pass();
    EXPECT_FLOAT_EQ(t.g.real(s + kShotHitsUsed), static_cast<float>(n));
    EXPECT_EQ((t.g.load(s + kShotState) & kEnded) != 0, n == 3) << "hit " << n;
  }
  const int32_t pending = t.g.sload(t.d + kPending);
  t.pass();
  EXPECT_EQ(t.g.sload(t.d + kPending), pending) << "a spent shot touches no more";
}

TEST(AttackPass, RulesEventsAndAbsorbingDecideWhetherAShotTouches) {
  struct Case {
    const char* what;
    u32 rule_flags, event_kind;
    int32_t event_a, event_b;
    u32 d560;
    bool damage;
    float used;
  };
  const Case cases[] = {
      {"rule flag 0x400 stops every contact", 0x400, 0, -1, -1, 0, false, 0.0f},
      {"rule flag 0x8 stops every contact", 0x8, 0, -1, -1, 0, false, 0.0f},
      {"an event of another pair", 0, 1, 2, 3, 0, false, 0.0f},
      {"the event's own pair", 0, 1, 0, 1, 0, true, 1.0f},
      {"kind 2 with the pair reversed", 0, 2, 1, 0, 0, false, 0.0f},
      {"an absorbing defender spends the shot", 0, 0, -1, -1, kAbsorbs, false, 10.0f},
  };
  for (const Case& c : cases) {
    Pass t;
    const u32 s = t.shot(50);
    t.g.store(t.g.battle(32), c.rule_flags);
    t.g.store(symbols::sym_GameEventBlock + 4, c.event_kind);
    t.g.store(symbols::sym_GameEventBlock + 12, static_cast<u32>(c.event_a));
    t.g.store(symbols::sym_GameEventBlock + 16, static_cast<u32>(c.event_b));
    t.g.store(t.d + k560, c.d560);
    t.pass();
    EXPECT_EQ(t.g.real(s + kShotHitsUsed), c.used) << c.what;
    if (c.damage) {
      EXPECT_GT(t.g.sload(t.d + kPending), 0) << c.what;
    }
    if (c.d560 != 0) {
      EXPECT_EQ(t.g.load(s + kShotState) & kEnded, kEnded) << c.what;
      EXPECT_EQ(t.g.sload(t.d + kHitsTaken), 0) << c.what << ": no combo count";
    } else if (!c.damage) {
      EXPECT_EQ(t.g.sload(t.d + kPending), 0) << c.what;
    }
  }
}

TEST(AttackPass, TheWholePassVisitsBothDirectionsAndTheFrameStepRunsIt) {
  Pass t;
  const u32 mine = t.shot(40);
  const u32 theirs = t.g.call(symbols::sym_ShotCreate, {t.d, 0, static_cast<u32>(-1), 0, 0, ShotField::kParams});
  ASSERT_NE(theirs, 0u);
  t.g.call(symbols::sym_ShotKindSetup, {t.d, 0, theirs, ShotField::kParams, ShotField::kBlock});
  t.g.call(symbols::sym_shot_arm_sphere, {theirs, bits(0.4f), 40});
  t.g.storef(theirs + kShotHitLimit, 9.0f);
  // The two shots overlap: one ignores the other's class, so they reach the bodies unclashed.
  t.g.store(mine + kShotBehaviour, t.g.load(mine + kShotBehaviour) | 0x4);
  t.g.store(theirs + kShotClass, t.g.load(theirs + kShotClass) | 0x1);
  EXPECT_EQ(t.g.call(symbols::sym_melee_hurt_sphere, {t.a, bits(0.3f)}), 1u);
  t.g.call(symbols::sym_ChrShotsFramePrepare, {t.a});
  t.g.call(symbols::sym_ChrShotsFramePrepare, {t.d});
  t.g.call(symbols::sym_BtlAttackPassAll, {});
  EXPECT_FLOAT_EQ(t.g.real(mine + kShotHitsUsed), 1.0f) << "a's shot hit d";
  EXPECT_FLOAT_EQ(t.g.real(theirs + kShotHitsUsed), 1.0f) << "d's shot hit a";
  EXPECT_GT(t.g.sload(t.a + kPending), 0);
  EXPECT_GT(t.g.sload(t.d + kPending), 0);
}

}  // namespace
}  // namespace battle_test
