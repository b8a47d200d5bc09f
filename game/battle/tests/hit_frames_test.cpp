// Hits taken through whole battle frames (the pad's input words, the frame step's passes and
// both fighters' vitals steps) with hit sets built here: a guard press timed against the
// just-defend window, a hit landing in the other's attack start-up, and two attacks meeting in
// a clash that runs as the two-fighter event to its decision. Values come from a small host
// model of the rules in single precision.
#include <gtest/gtest.h>

#include <vector>

#include "hit_field.h"
#include "kelprun/checksums.h"

namespace battle_test {
namespace {

// The attack set at +3268.
constexpr u32 kChip = 84, kStunAdd = 104, kCounterStunAdd = 108;
// Fighters.
constexpr u32 kPadRaw = 7064, kHitStun = 11200, kEventLocks = 11232;
// The event state after the two rule bytes.
constexpr u32 kPairEventKind = 0, kEventSlots = 8;
constexpr u32 kGuardBit = 0x4, kJustDefendMaterial = 0x20, kRequest = 0x400, kHeldOthers = 0x2;
constexpr float kGuardRate = 0.5f;  // the guard's gauge basis factor, below one so a guard shows it

// Gauge gained from a basis (ten-thousandths) and factors, as the resolver multiplies them.
float gauge_of(int32_t basis, float a, float b) { return static_cast<float>(basis) / 10000.0f * a * b; }

// Fighters A (slot 0, team 0) and D (slot 1, team 1) face to face 0.5 apart, a bystander C
// (slot 2, team 2) far off; 1000 life, a gauge of up to 3, a full guard meter.
struct Frames {
  BattleGuest g;
  u32 a, d, c;
  Frames() {
    a = g.add(0, 0);
    d = g.add(1, 1);
    c = g.add(2, 2);
    set_hit_rates(g, kGuardRate);
    g.store(symbols::sym_GameEventBlock, 1u << 8);  // the counter-hit rule
    const u32 params = BattleGuest::kScratch;  // a parameter set of plain factors, which the vitals step needs
    for (u32 w = 0; w < 56; w += 4) g.store(params + w, 0);
    for (u32 w = 4; w <= 20; w += 4) g.storef(params + w, 1.0f);
    const float xs[] = {0.0f, 0.5f, 9.0f};
    const u32 all[] = {a, d, c};
    for (u32 i = 0; i < 3; ++i) {
      const u32 f = all[i];
      g.store(f + kPlayer, i);
      place_body(g, f, xs[i]);
      g.storef(f + kPower, 1.0f);
      g.store(f + kMaxLife, 1000);
      g.storef(f + kGaugeMax, 3.0f);
      g.storef(f + kComboScaleA, 1.0f);  // scale and gauge rate as an ended combo leaves them
      g.storef(f + kGaugeRate, 1.0f);
      g.store(f + kGuardMeter, 10000);
      g.store(f + kParamSet, params);
    }
    g.store(a + kTarget, d);
    g.store(d + kTarget, a);
    g.store(c + kTarget, a);
  }
  // A medium attack of 100 points with an attacker gain factor of 1.
  void attack(u32 f) {
    arm_medium_attack(g, f, 0.4f);
    g.storef(f + kSet + kAttackerGain, 1.0f);
  }
  // A hurt sphere on the fighter.
  void hurt(u32 f) { ASSERT_EQ(g.call(symbols::sym_melee_hurt_sphere, {f, bits(0.3f)}), 1u); }
  // One battle frame: D's pad word read into its input words, the frame step, every vitals step.
  void frame(u32 d_pad) {
    g.store(d + kPadRaw, d_pad);
    g.call(symbols::sym_fighter_input_from_pad, {d});
    g.call(symbols::sym_BtlFrameStep, {});
    for (u32 f : {a, d, c}) g.call(symbols::sym_BtlVitalsStep, {f});
  }
  u32 ev(u32 field) { return symbols::sym_GameEventBlock + 4 + field; }
  int32_t event(u32 field) { return g.sload(ev(field)); }
  int32_t draw(u32 seed) {
    g.store(symbols::sym_GameMath + kSeed, seed);
    return static_cast<int32_t>(g.call(symbols::sym_game_rand_range, {0, 255}));
  }
};

TEST(HitFrames, AGuardPressedInsideTheJustDefendWindowDefendsJustInTime) {
  // The hit lands on the frame the guard has been held for `age` frames: under 6 is a just
  // defend (no chip, no wear of the guard meter, both stopped 10 frames, the attacker
  // repelled, the gauge basis spared the guard's factor); from 6 on a plain guard.
  for (u32 age : {1u, 2u, 5u, 6u, 7u, 12u}) {
    Frames t;
    t.g.store(t.d + kAttachFlags, kJustDefendMaterial);
    t.hurt(t.d);
    for (u32 n = 1; n < age; ++n) t.frame(kGuardBit);
    t.attack(t.a);
    t.g.store(t.a + kSet + kFlagsB, 0x20000);  // chip damage on a guard
    t.g.storef(t.a + kSet + kChip, 0.5f);
    t.frame(kGuardBit);
    const bool just = age < 6;
    const std::string at = "held " + std::to_string(age);
    ASSERT_EQ(t.g.load(t.d + 7092 + 2) & 0xFFu, age) << at << ": the guard's hold count";
    EXPECT_EQ(t.g.load(t.d + k540) & 0x900u, 0x900u) << at << ": guarded";
    EXPECT_EQ(t.g.load(t.d + k540) & 0x200u, 0u) << at;
    EXPECT_EQ(t.g.sload(t.d + kDamage), just ? 0 : 50) << at << ": half the attack as chip";
    EXPECT_EQ(t.g.sload(t.d + kGuardMeter), just ? 10000 : 10000 - 7 * 100) << at;
    for (u32 f : {t.a, t.d}) EXPECT_EQ(t.g.sload(f + kStopAPending), just ? 10 : 0) << at;
    EXPECT_EQ(t.g.load(t.a + kState) & kRequest, just ? kRequest : 0u) << at;
    EXPECT_EQ(t.g.sload(t.a + kRequested), just ? 72 : 0) << at << ": the repelled action";
    EXPECT_EQ(t.g.sload(t.a + kLockFrames), just ? 60 : 0) << at;
    const int32_t basis = just ? 150 : times(150, kGuardRate);
    EXPECT_EQ(t.g.real(t.a + kGauge), gauge_of(basis, 1.0f, 1.0f)) << at;
    EXPECT_EQ(t.g.real(t.d + kGauge), gauge_of(basis, 0.825f, 1.0f)) << at;
    EXPECT_EQ(t.g.real(t.d + kPendingGauge), 0.0f) << at << ": the vitals step applied it";
  }
  Frames none;  // without the material the timely press is a plain guard
  none.hurt(none.d);
  none.frame(kGuardBit);
  none.attack(none.a);
  none.frame(kGuardBit);
  EXPECT_EQ(none.g.load(none.d + k540) & 0x900u, 0x900u);
  EXPECT_EQ(none.g.sload(none.a + kStopAPending), 0);
  EXPECT_EQ(none.g.sload(none.d + kGuardMeter), 9300);
}

TEST(HitFrames, AHitInTheOthersAttackStartUpIsACounter) {
  // D attacks (+532 0x2000) with its active time at frame 10: a hit landing before frame 5
  // is a counter (12.5 % more for a medium hit, the counter's reaction kind and stun); from
  // frame 5 on, and outside an attack, a plain hit.
  struct Case {
    const char* name;
    u32 state;
    float seconds;
    bool counter;
  };
  const Case cases[] = {
      {"start-up frame 0", 0x2000, 0.0f, true},    {"start-up frame 4", 0x2000, 4.0f / 60.0f, true},
      {"start-up frame 5", 0x2000, 5.0f / 60.0f, false}, {"active frame 10", 0x2000, 10.0f / 60.0f, false},
      {"standing", 0, 0.0f, false},
  };
  const u32 timing = BattleGuest::kScratch + 0x100, record = BattleGuest::kScratch + 0x200;
  for (const Case& k : cases) {
    Frames t;
    for (u32 w = 0; w < 32; w += 4) t.g.store(timing + w, 0), t.g.store(record + w, 0);
    t.g.storef(timing + 12, 10.0f / 60.0f);
    t.g.store(record + 24, timing);
    t.g.store(t.d + kSideRecord, record);
    t.g.store(t.d + k532, k.state);
    t.g.storef(t.d + kActionTime, k.seconds);
    t.hurt(t.d);
    t.attack(t.a);
    t.g.store(t.a + kSet + kCounterKind, 3);
    t.g.store(t.a + kSet + kStunAdd, 4);
    t.g.store(t.a + kSet + kCounterStunAdd, 9);
    t.g.storef(t.a + kSet + kAttackerRate, 2.0f);
    const u32 seed = t.g.load(symbols::sym_GameMath + kSeed);
    t.g.call(symbols::sym_game_rand_range, {0, 100});  // the critical draw, and no other
    const u32 after = t.g.load(symbols::sym_GameMath + kSeed);
    t.g.store(symbols::sym_GameMath + kSeed, seed);
    t.frame(0);
    const int32_t plain = 100;
    const int32_t want = k.counter ? plain + static_cast<int32_t>(static_cast<float>(plain) / 100.0f * 12.5f) : plain;
    const u32 kind = 0x800u << ((k.counter ? 3 : 2) - 2);
    EXPECT_EQ(t.g.sload(t.d + kDamage), want) << k.name;
    EXPECT_EQ(t.g.load(t.d + k548) & 0x400u, k.counter ? 0x400u : 0u) << k.name;
    EXPECT_EQ(t.g.load(t.d + k548) & 0x1FF800u, kind) << k.name << ": the counter's reaction kind";
    EXPECT_EQ(t.g.sload(t.d + kHitStun), k.counter ? 9 : 4) << k.name;
    EXPECT_EQ(t.g.load(symbols::sym_GameMath + kSeed), after) << k.name;
    EXPECT_EQ(t.g.real(t.a + kGaugeRate), 2.0f) << k.name << ": the attack's gauge rate";
    EXPECT_EQ(t.g.real(t.a + kGauge), gauge_of(150, 1.0f, 2.0f)) << k.name << ": the basis of the attack value";
    EXPECT_EQ(t.g.real(t.d + kGauge), gauge_of(150, 0.825f, 1.0f)) << k.name;
  }
}

TEST(HitFrames, TwoAttacksMeetingRunTheClashEventToItsDecision) {
  // Equal sets of level 1 or 2 clash into the event when the draw r of 0-254 is below 0x80
  // (sets with flags B 0x1000000 always): the pair requests the clash action, C is held and
  // stopped; 125 ticks of presses then decide for A, who takes min(D's gauge, 0.75) from D.
  // Otherwise both stop 5 frames and neither hits.
  int32_t low = -1, high = -1;  // seeds whose first draw is below 0x80 and at or above it
  {
    Frames probe;
    for (u32 seed = 1; low < 0 || high < 0; ++seed) (probe.draw(seed) < 0x80 ? low : high) = static_cast<int32_t>(seed);
  }
  struct Case {
    const char* name;
    u32 level_a, level_d, flags_b;
    int32_t seed;
    bool event;
  };
  const Case cases[] = {
      {"levels 1 and 1, a low draw", 1, 1, 0, low, true},
      {"levels 2 and 2, a low draw", 2, 2, 0, low, true},
      {"levels 1 and 1, a high draw", 1, 1, 0, high, false},
      {"both sets always clash", 0, 0, 0x1000000, high, true},
  };
  for (const Case& k : cases) {
    Frames t;
    t.attack(t.a);
    t.attack(t.d);
    t.hurt(t.a);
    t.hurt(t.d);
    t.g.store(t.a + kSet + kLevel, k.level_a);
    t.g.store(t.d + kSet + kLevel, k.level_d);
    for (u32 f : {t.a, t.d}) t.g.store(f + kSet + kFlagsB, k.flags_b);
    t.g.storef(t.d + kGauge, 1.0f);
    t.g.store(symbols::sym_GameMath + kSeed, static_cast<u32>(k.seed));
    t.frame(0);
    ASSERT_EQ(t.event(kPairEventKind), k.event ? 7 : 0) << k.name;
    for (u32 f : {t.a, t.d}) EXPECT_EQ(t.g.load(f + kSet + kSetState) & 0x1u, 0u) << k.name << ": both sets reset";
    EXPECT_EQ(t.g.sload(t.d + kDamage), 0) << k.name << ": neither hits";
    if (!k.event) {
      for (u32 f : {t.a, t.d}) EXPECT_EQ(t.g.sload(f + kStopAPending), 5) << k.name;
      EXPECT_EQ(t.g.load(t.c + k552) & kHeldOthers, 0u) << k.name;
      continue;
    }
    EXPECT_EQ(t.event(kEventSlots), 0) << k.name;
    EXPECT_EQ(t.event(kEventSlots + 4), 1) << k.name;
    for (u32 f : {t.a, t.d}) {
      EXPECT_EQ(t.g.load(f + kState) & kRequest, kRequest) << k.name;
      EXPECT_EQ(t.g.sload(f + kRequested), 512) << k.name;
      EXPECT_EQ(t.g.sload(f + kEventLocks), 5) << k.name;
      EXPECT_EQ(t.g.sload(f + kStopAPending), 0) << k.name;
    }
    EXPECT_EQ(t.g.load(t.c + k552) & kHeldOthers, kHeldOthers) << k.name << ": the bystander is held";
    EXPECT_EQ(t.g.load(t.c + kStopAPending), 0x10000u) << k.name;
    // A presses up on every other frame: the balance grows by one a press until the decision.
    int32_t presses = 0;
    while (t.event(kPairEventKind) == 7) {
      ASSERT_LT(t.event(kClashTicks), 125) << k.name;
      EXPECT_EQ(t.g.call(symbols::sym_BtlEventHoldsPair, {}), 0u) << k.name << ": a clash holds no pair";
      const bool press = t.event(kClashTicks) % 2 == 0;
      t.g.store(t.ev(kClashInput), press ? 0x1u : 0u);
      presses += press;
      t.frame(0);
    }
    EXPECT_EQ(t.event(kClashBalance), presses) << k.name;
    EXPECT_EQ(t.event(kClashTicks), 125) << k.name;
    EXPECT_EQ(t.g.sload(t.a + kRequested), 514) << k.name << ": the winner";
    EXPECT_EQ(t.g.sload(t.d + kRequested), 515) << k.name << ": the loser";
    EXPECT_EQ(t.g.real(t.a + kGauge), 0.75f) << k.name;
    EXPECT_EQ(t.g.real(t.d + kGauge), 0.25f) << k.name;
    EXPECT_EQ(t.event(kEventSlots), -1) << k.name;
    EXPECT_EQ(t.g.load(t.c + k552) & kHeldOthers, 0u) << k.name << ": the bystander moves again";
    EXPECT_EQ(t.g.load(t.c + kStopAPending), 0u) << k.name;
  }
}

// The guest's whole RAM after each frame of a just defend, the repelled attacker's stop and a
// plain hit, over two runs from the same start: the frames repeat to the byte.
TEST(HitFrames, TwoRunsHashTheSameMemoryEveryFrame) {
  const auto run = [] {
    std::vector<kelprun::u64> hashes;
    Frames t;
    const auto frame = [&](u32 pad) {
      t.frame(pad);
      const kelprun::Runtime& r = t.g.guest().runtime();
      hashes.push_back(kelprun::state_hash(r.memory.ram_base(), r.memory.ram_size()));
    };
    t.g.store(t.d + kAttachFlags, kJustDefendMaterial);
    t.hurt(t.d);
    frame(kGuardBit);
    t.attack(t.a);
    frame(kGuardBit);
    for (int n = 0; n < 20; ++n) frame(0);
    t.attack(t.a);
    for (int n = 0; n < 20; ++n) frame(0);
    return std::make_pair(hashes, t.g.sload(t.d + kDamage));
  };
  const auto [first, damage] = run();
  const auto second = run().first;
  ASSERT_EQ(first.size(), 42u);
  EXPECT_EQ(damage, 100) << "the second attack lands";
  EXPECT_EQ(first, second);
  EXPECT_NE(first[0], first[1]) << "the frames change the memory";
}

}  // namespace
}  // namespace battle_test
