// Whole resolutions: a plain hit with its damage, gauge, records and reaction word; a counter
// hit; a guarded hit with its stun and pushback; an escape by gauge; a grab that misses; the
// cursed defender's restored attack; the generator's draws; the cap on a guarded lethal hit.
#include <gtest/gtest.h>

#include "hit_field.h"

namespace battle_test {
namespace {

// Attack set.
constexpr u32 kGuardStunAdd = 112, kWindowId = 304;
// Fighters.
constexpr u32 kTaken = 588, kHoldFrames = 7092, kPendingStops = 10952;

// The base case for the tests below: a strength 1 attack worth 100 on an unguarded standing
// defender. Each test changes only the fields that steer it elsewhere.
struct Resolve {
  BattleGuest g;
  u32 a, d, s;
  Resolve() {
    a = g.add(0, 0);
    d = g.add(1, 1);
    s = a + 3268;  // the attacker's own set
    for (u32 f : {a, d}) {
      // Power and the scales below are 1.0, so the attack's 100 reaches the defender as 100 and
      // any other number comes from the rule under test.
      g.storef(f + kPower, 1.0f);
      g.store(f + kMaxLife, 1000);
      g.store(f + kGaugeMax, 0);
    }
    g.store(d + kTarget, a);
    g.store(a + kTarget, d);
    // A full meter lets an ordinary guard hold; the guard break test lowers it to 1.
    g.store(d + kGuardMeter, 10000);
    set_hit_rates(g);
    g.store(symbols::sym_GameEventBlock, 1u << 8);  // the counter-hit rule
    g.storef(a + kComboScaleA, 1.0f);
    g.store(s + kValue, 100);
    g.store(s + kStrength, 1);
    g.store(s + kGround, 2);
    g.storef(s + kDecay, 1.0f);
    g.storef(s + kComboScale, 1.0f);
    g.storef(s + kAttackerGain, 1.0f);
    // The attacker's rate is 2.0 rather than 1.0 so that its part in the gauge gain is visible.
    g.storef(s + kAttackerRate, 2.0f);
    g.store(a + kAction, 40);
    // The window id equals the attacker's action. The same 40 is what a landed hit records on both
    // fighters.
    g.store(s + kWindowId, 40);
  }
  // Returns 1 when the hit goes through, guarded or not, and 0 when it is refused by an escape or
  // a missed grab.
  u32 resolve() { return g.call(symbols::sym_resolve_hit, {a, s, d, 0, 0, 0}); }
  u32 seed() { return g.load(symbols::sym_GameMath + kSeed); }
};

TEST(ResolveHit, APlainHit) {
  Resolve t;
  EXPECT_EQ(t.resolve(), 1u);
  // The damage is only queued here: resolving adds it to the pending amount.
  EXPECT_EQ(t.g.sload(t.d + kPending), 100);
  EXPECT_EQ(t.g.sload(t.a + kLastDamage), 100);
  EXPECT_EQ(t.g.load(t.d + k548), 0x800u | 0x8u | 0x2u) << "kind 2, height 0, medium";
  EXPECT_EQ(t.g.load(t.d + k540) & 0x2000200u, 0x2000200u);
  EXPECT_EQ(t.g.load(t.a + k540) & 0xC0u, 0xC0u);
  EXPECT_EQ(t.g.load(t.d + kHoldLink), t.a);
  EXPECT_EQ(t.g.load(t.a + kHitLink), t.d);
  EXPECT_EQ(t.g.sload(t.a + kLanded), 40);
  EXPECT_EQ(t.g.sload(t.d + kTaken), 40);
  EXPECT_EQ(t.g.real(t.a + kGaugeRate), 2.0f);
  // The gain is spelled out in floats because the comparison is exact: 150 / 10000 = 0.015,
  // doubled by the attacker's rate to 0.03. The defender's share is 0.015 * 0.825 = 0.012375.
  EXPECT_EQ(t.g.real(t.a + kPendingGauge), 150.0f / 10000.0f * 1.0f * 2.0f);
  EXPECT_EQ(t.g.real(t.d + kPendingGauge), 150.0f / 10000.0f * 0.825f);
}

TEST(ResolveHit, ACounterHitAndItsDraws) {
  Resolve t;
  t.g.store(t.d + k532, 0x2000 | 0x4000);  // hit while attacking in a counter state
  const u32 seed = t.seed();
  t.g.store(symbols::sym_GameMath + kSeed, seed);
  // One draw is made in advance to learn where the seed should end, then the seed is put back for
  // the real run.
  t.g.call(symbols::sym_game_rand_range, {0, 100});
  const u32 one_draw = t.seed();
  t.g.store(symbols::sym_GameMath + kSeed, seed);
  EXPECT_EQ(t.resolve(), 1u);
  // 100 * 1.125 is 112.5, and the fraction is dropped.
  EXPECT_EQ(t.g.sload(t.d + kPending), 112) << "12.5 % for a medium counter";
  EXPECT_EQ(t.g.load(t.d + k548) & 0x400u, 0x400u);
  EXPECT_EQ(t.seed(), one_draw) << "the critical draw only";
  Resolve m;  // counter mode 2 draws first, then the critical draw
  m.g.store(m.d + kCounterMode, 2);
  m.g.store(symbols::sym_GameMath + kSeed, seed);
  // The order of the draws matters: the first one decides the counter, so its value also predicts
  // the damage, 112 from 50 up and 100 below.
  const int32_t first = static_cast<int32_t>(m.g.call(symbols::sym_game_rand_range, {0, 100}));
  m.g.call(symbols::sym_game_rand_range, {0, 100});
  const u32 two_draws = m.seed();
  m.g.store(symbols::sym_GameMath + kSeed, seed);
  EXPECT_EQ(m.resolve(), 1u);
  EXPECT_EQ(m.seed(), two_draws);
  EXPECT_EQ(m.g.sload(m.d + kPending), first >= 50 ? 112 : 100);
}

TEST(ResolveHit, AGuardedHit) {
  Resolve t;
  t.g.store(t.d + kGuardMode, 6);
  // The add goes on top of the base stun: the guard break test gets 8 for the same strength
  // without an add, and here 8 + 2 = 10.
  t.g.store(t.s + kGuardStunAdd, 2);
  t.g.storef(t.s + kGuardPush, 0.4f);
  t.g.storef(t.s + kGuardPush + 4, 0.5f);
  const u32 seed = t.seed();
  EXPECT_EQ(t.resolve(), 1u);
  EXPECT_EQ(t.g.sload(t.d + kPending), 0) << "no chip damage";
  EXPECT_EQ(t.g.load(t.d + k540) & 0x900u, 0x900u);
  EXPECT_EQ(t.g.load(t.a + k540) & 0x100u, 0x100u);
  EXPECT_EQ(t.g.load(t.d + k540) & 0x40000000u, 0u) << "the guard holds";
  EXPECT_EQ(t.g.sload(t.d + kGuardStun), 10);
  EXPECT_EQ(t.g.real(t.d + kSlide), 0.4f * 1.25f);
  EXPECT_EQ(t.g.real(t.d + kPendingGauge), 150.0f / 10000.0f * 0.825f) << "the guard's basis factor is 1.0";
  EXPECT_EQ(t.g.sload(t.d + kStopAPending), 0) << "no hit-stop on a guard";
  EXPECT_EQ(t.seed(), seed) << "a guard draws nothing";
  Resolve chip;
  chip.g.store(chip.d + kGuardMode, 6);
  // Bit 0x20000 of flags B turns chip damage on and the float at 84 is its share: 100 * 0.25 = 25.
  // Without the bit a guard costs no life, as above.
  chip.g.store(chip.s + kFlagsB, 0x20000);
  chip.g.storef(chip.s + 84, 0.25f);
  EXPECT_EQ(chip.resolve(), 1u);
  EXPECT_EQ(chip.g.sload(chip.d + kPending), 25);
}

void hold_frames(Resolve& t, u32 bit, u32 frames) {
  // The hold times are one byte per input bit, but the guest is written by words. The containing
  // word is loaded, one byte replaced and the other three kept. For bit 25 with an aligned fighter
  // that is the word at 7116 and a shift of 8. Frames must stay below 256 or they spill into the
  // next byte.
  const u32 at = t.d + kHoldFrames + bit;
  const u32 word = t.g.load(at & ~3u), shift = (at & 3u) * 8;
  t.g.store(at & ~3u, (word & ~(0xFFu << shift)) | (frames << shift));
}

TEST(ResolveHit, JustDefendByPressAge) {
  struct Case {
    const char* name;
    bool four;
    u32 bit, age, held, a532;
    bool just;
  };
  // A press is young enough up to 5 frames ago. With four players the input is the second bit, and
  // holding the first bit (0x4) with it spoils the just defend although the press is only 3 frames
  // old.
  const Case cases[] = {
      {"two players, pressed 5 frames ago", false, 2, 5, 0x4, 0, true},
      {"two players, pressed 6 frames ago", false, 2, 6, 0x4, 0, false},
      {"airborne attacker", false, 2, 0, 0x4, 0x8, true},
      {"four players, the second bit alone", true, 25, 3, 0x2000000, 0, true},
      {"four players, the second bit while holding the first", true, 25, 3, 0x2000004, 0, false},
  };
  for (const Case& c : cases) {
    Resolve t;
    t.g.store(t.d + kGuardMode, 6);
    // This bit is set in all the cases, so the differences between them come from the press and
    // the inputs held.
    t.g.store(t.d + kAttachFlags, 0x20);
    t.g.store(t.s + kFlagsB, 0x20000);  // chip damage, none on a just defend
    t.g.storef(t.s + 84, 0.5f);
    t.g.store(t.d + kHeldInput, c.held);
    t.g.store(t.a + k532, c.a532);
    if (c.four) t.g.store(t.g.battle(0), 0x80000000u);
    // Both bits first get an old age of 30 frames, then the case's bit gets its own. The other
    // order would overwrite the age under test.
    for (u32 bit : {2u, 25u}) hold_frames(t, bit, 30);
    hold_frames(t, c.bit, c.age);
    EXPECT_EQ(t.resolve(), 1u) << c.name;
    // A plain guard lets through half of 100 as chip damage, which tells it apart from a just
    // defend.
    EXPECT_EQ(t.g.sload(t.d + kPending), c.just ? 0 : 50) << c.name;
    EXPECT_EQ(t.g.sload(t.a + kStopAPending), c.just ? 10 : 0) << c.name;
    EXPECT_EQ(t.g.sload(t.d + kStopAPending), c.just ? 10 : 0) << c.name;
    // The attacker is sent into another action, 80 when airborne and 72 on the ground, and held
    // there for 60 frames.
    EXPECT_EQ(t.g.sload(t.a + kRequested), c.just ? (c.a532 ? 80 : 72) : 0) << c.name;
    EXPECT_EQ(t.g.load(t.a + kState) & 0x400u, c.just ? 0x400u : 0u) << c.name;
    EXPECT_EQ(t.g.sload(t.a + kLockFrames), c.just ? 60 : 0) << c.name;
    // The gravity is exactly -15/1024, which a float holds without rounding, so an exact
    // comparison works.
    if (c.a532 != 0) EXPECT_EQ(t.g.real(t.a + kGravity), -0.0146484375f) << c.name;
  }
}

TEST(ResolveHit, GuardBreak) {
  for (bool launcher : {false, true}) {
    Resolve t;
    t.g.store(t.d + kGuardMode, 6);
    // One point of meter is less than this guard costs, so the guard breaks.
    t.g.store(t.d + kGuardMeter, 1);
    if (launcher) t.g.store(t.s + kGround, 6);  // kind 6: a bit of 0x28000
    EXPECT_EQ(t.resolve(), 1u);
    // The stops are kept one word per fighter and the defender was added second, so its word is at
    // +4. The ordinary hit-stop field stays 0.
    EXPECT_EQ(t.g.sload(t.a + kPendingStops + 4), 15) << "everyone holds 15 frames for the defender";
    EXPECT_EQ(t.g.sload(t.d + kStopAPending), 0);
    if (launcher) {
      EXPECT_EQ(t.g.sload(t.d + kPending), 100) << "a launcher goes on as a hit";
      EXPECT_EQ(t.g.load(t.d + k540) & 0x40000800u, 0u);
      EXPECT_EQ(t.g.load(t.d + k540) & 0x200u, 0x200u);
    } else {
      EXPECT_EQ(t.g.sload(t.d + kPending), 0) << "a guard with the break's marks";
      EXPECT_EQ(t.g.load(t.d + k540) & 0x40000800u, 0x40000800u);
      EXPECT_EQ(t.g.sload(t.d + kGuardStun), 8);
    }
  }
}

TEST(ResolveHit, EscapesAndMissedGrabsAreRefused) {
  Resolve t;
  // The escape needs this flag on the attack together with the defender's action 3 and state
  // 0x2480. The second fighter has the same three, so only the gauge separates the two results.
  t.g.store(t.s + kFlagsB, 0x4);
  t.g.store(t.d + kAction, 3);
  t.g.store(t.d + k532, 0x2480);
  t.g.storef(t.d + kGauge, 0.5f);
  EXPECT_EQ(t.resolve(), 0u);
  // The price is queued as a negative pending gain: 0.5 covers 0.1875, while the 0.1 below does
  // not.
  EXPECT_EQ(t.g.real(t.d + kPendingGauge), -0.1875f);
  EXPECT_EQ(t.g.sload(t.d + kPending), 0);
  Resolve poor;  // without the gauge the hit lands
  poor.g.store(poor.s + kFlagsB, 0x4);
  poor.g.store(poor.d + kAction, 3);
  poor.g.store(poor.d + k532, 0x2480);
  poor.g.storef(poor.d + kGauge, 0.1f);
  EXPECT_EQ(poor.resolve(), 1u);
  Resolve grab;  // a grab the defender guards, without the strike bit
  // The pair differs only in flag 0x10: without it a guarded grab is refused and leaves no damage,
  // with it the guard is resolved as for a strike.
  grab.g.store(grab.s + kFlagsB, 0x8);
  grab.g.store(grab.d + kGuardMode, 6);
  EXPECT_EQ(grab.resolve(), 0u);
  EXPECT_EQ(grab.g.sload(grab.d + kPending), 0);
  Resolve strike;  // with it the guarded grab goes on (and is guarded)
  strike.g.store(strike.s + kFlagsB, 0x8 | 0x10);
  strike.g.store(strike.d + kGuardMode, 6);
  EXPECT_EQ(strike.resolve(), 1u);
  EXPECT_EQ(strike.g.load(strike.d + k540) & 0x800u, 0x800u);
}

TEST(ResolveHit, ACursedDefendersFlightLastsOneHit) {
  Resolve t;
  // The curse sits in the first timed entry here and in the second, 8 bytes on, in the reaction
  // word test; either one brings the fixed flight.
  t.g.store(t.d + kTimedFlags, 0x40000000);
  EXPECT_EQ(t.resolve(), 1u);
  EXPECT_EQ(t.g.load(t.d + k548) & 0xFF800u, 0x80000u) << "kind 10";
  EXPECT_EQ(t.g.sload(t.d + 1416), 4) << "the fixed flight's frames";
  // Building the reaction word overwrites the attack set with the fixed flight. It must be put
  // back after the hit, or the attacker's next target would take the same flight without being
  // cursed.
  EXPECT_EQ(t.g.load(t.s + kGround), 2u) << "the attack's reactions come back";
  EXPECT_EQ(t.g.load(t.s + kAir), 0u);
  EXPECT_EQ(t.g.load(t.s + 188), 0u);
}

TEST(ResolveHit, HitStopAndTheCapOnLethalPendingDamage) {
  Resolve t;
  // The word at 164 is the attack's hit-stop in frames, and both fighters receive the same 7.
  t.g.store(t.s + 164, 7);
  EXPECT_EQ(t.resolve(), 1u);
  EXPECT_EQ(t.g.sload(t.a + kStopAPending), 7);
  EXPECT_EQ(t.g.sload(t.d + kStopAPending), 7);
  Resolve c;  // guarded chip on a defender whose pending damage is already lethal
  c.g.store(c.d + kGuardMode, 6);
  c.g.store(c.s + kFlagsB, 0x20000);
  c.g.storef(c.s + 84, 0.5f);
  // Damage 60 and pending 50 already pass the max of 100. The room left is 100 - 60 - 50 = -10,
  // and adding that as it stands would lower the pending damage to 40.
  c.g.store(c.d + kMaxLife, 100);
  c.g.store(c.d + kDamage, 60);
  c.g.store(c.d + kPending, 50);
  EXPECT_EQ(c.resolve(), 1u);
  EXPECT_EQ(c.g.sload(c.d + kPending), 50) << "the cap leaves 0, no heal";
}

}  // namespace
}  // namespace battle_test
