// What a hit leaves on the defender: trajectory, launch with the juggle decay, stun, knockback,
// camera shake and marks; the guard stun and pushback; the hit-stop requests of both fighters.
#include <gtest/gtest.h>

#include "battle_guest.h"
#include "support/clock_at_zero.h"

namespace battle_test {
namespace {

// Attack set offsets.
constexpr u32 kReactions = 60, kStun = 104, kWord116 = 116, kKnockback = 120, kHeight152 = 152, kHitStopDelay = 168,
              kTrajectoryAlt = 208, kValue248 = 248, kOpenTime = 292;
// Defender offsets.
constexpr u32 kLaunchPair = 1380, kStunFrames = 11200, kPenalty = 11640;
// HitContext words.
constexpr u32 kCtxShot = 12, kCtxLanded = 48, kCtxFront = 64;
// Camera: mode +8, shake frames, amplitudes and curve from +1112.
constexpr u32 kShakeFrames = 1112;

// One attacker, one defender and a hit context built by hand, so that each routine can be called
// alone, without a melee pass. The attack set, context, shot and camera are blocks in guest
// scratch memory at +0, +0x400, +0x1000 and +0x3000; a test must keep its own records clear of
// them, as the stun test does at +0x2000.
struct Outcome {
  BattleGuest g;
  u32 a, d, s = BattleGuest::kScratch, ctx = BattleGuest::kScratch + 0x400, shot = BattleGuest::kScratch + 0x1000,
            cam = BattleGuest::kScratch + 0x3000, sine;
  Outcome() {
    test_support::register_clock_at_zero(g.guest().runtime());
    // The call returns the address of the guest's sine table, kept so that the launch test can
    // take its expected factor from the same entry the guest reads.
    sine = g.call(symbols::sym_battle_math_start, {});
    a = g.add(0, 0);
    d = g.add(1, 1);
    // Clearing 0x4000 bytes covers all four blocks, so a field that a case leaves alone reads 0:
    // no shot, no flags, no shake under way.
    for (u32 i = 0; i < 0x4000; i += 4) g.store(BattleGuest::kScratch + i, 0);
    g.store(ctx, a);
    // The context points at the set in scratch, not at the one inside the attacker, so set() and
    // setf() write there and the attacker's own set plays no part.
    g.store(ctx + 4, s);
    g.store(ctx + 8, d);
    g.store(ctx + kCtxLanded, 1);
  }
  void context(int32_t level, u32 word, u32 counter = 0, u32 front = 0) {
    g.store(ctx + kCtxLevel, static_cast<u32>(level));
    g.store(ctx + kCtxWord, word);
    g.store(ctx + kCtxCounter, counter);
    g.store(ctx + kCtxFront, front);
  }
  void set(u32 field, u32 value) { g.store(s + field, value); }
  void setf(u32 field, float value) { g.storef(s + field, value); }
  // Makes the cleared scratch block the current camera, so a shake value other than 0 found there
  // afterwards was written by the routine under test.
  void use_camera(u32 mode) {
    g.store(symbols::sym_GameCamera, cam);
    g.store(cam + kCamMode, mode);
  }
  void outcome() { g.call(symbols::sym_BtlHitOutcome, {ctx}); }
  void pushback() { g.call(symbols::sym_BtlGuardPushback, {ctx}); }
  void hit_stop() { g.call(symbols::sym_BtlHitStopRequest, {ctx}); }
};

// A trajectory needs both a knock-down kind in the word and a frame count above 0 in the set.
// Otherwise the frames stay 0, the rise is the set's plain height (1.5) and the recovery lock is
// the value at +248 (3).
TEST(HitOutcome, TrajectoryOnlyForKnockDownsFromTheSetOrItsAlternate) {
  struct Case {
    const char* name;
    u32 word, a560;
    int32_t frames;
    int32_t want_frames, want_lock;
    float want_rise;
  };
  const Case cases[] = {
      {"knock-down", 0x20000, 0, 30, 30, 25, 0.4f},
      {"knock-down, alternate", 0x4000, 0x200000, 30, 12, 7, 0.9f},
      {"no knock-down: the height only", 0x800, 0, 30, 0, 3, 1.5f},
      {"no trajectory frames", 0x20000, 0, 0, 0, 3, 1.5f},
  };
  for (const Case& c : cases) {
    Outcome t;
    t.context(1, c.word);
    // Bit 0x200000 in the attacker's +560 word selects the alternate trajectory: 12 frames instead
    // of 30.
    t.g.store(t.a + k560, c.a560);
    t.set(kValue248, 3);
    t.setf(kHeight152, 1.5f);
    t.set(kTrajectory, static_cast<u32>(c.frames));
    t.set(kTrajectory + 4, 4);
    t.setf(kTrajectory + 8, 2.0f);
    t.setf(kTrajectory + 12, 0.4f);
    // The lock is held as a float and cut, not rounded, to whole frames: 25.7 gives 25, and the
    // alternate's 7.9 gives 7.
    t.setf(kTrajectory + 16, 25.7f);
    t.set(kTrajectoryAlt, 12);
    t.set(kTrajectoryAlt + 4, 1);
    t.setf(kTrajectoryAlt + 8, 3.0f);
    t.setf(kTrajectoryAlt + 12, 0.9f);
    t.setf(kTrajectoryAlt + 16, 7.9f);
    t.outcome();
    EXPECT_EQ(t.g.sload(t.d + kFrames), c.want_frames) << c.name;
    EXPECT_EQ(t.g.sload(t.d + kRecoveryLock), c.want_lock) << c.name;
    EXPECT_EQ(t.g.real(t.d + kFrames + 12), c.want_rise) << c.name;
    if (c.want_frames == 12) {
      EXPECT_EQ(t.g.sload(t.d + kFrames + 4), 1) << c.name;
      EXPECT_EQ(t.g.real(t.d + kFrames + 8), 3.0f) << c.name;
    }
  }
}

// The launch keeps its full 0.3 at three juggles, is scaled by a sine at four and is gone from
// five on. Bit 0x400000 in the word exempts the hit: at five juggles, 0x410000 still launches with
// 0.3.
TEST(HitOutcome, KindSevenLaunchWithTheJuggleDecay) {
  struct Case {
    int32_t juggles;
    u32 word;
    bool sine_scaled;
    float want;
  };
  // The 0 in the row for four juggles is not compared; that expectation is worked out from the
  // sine table below.
  const Case cases[] = {{3, 0x10000, false, 0.3f}, {4, 0x10000, true, 0},   {5, 0x10000, false, 0.0f},
                        {9, 0x10000, false, 0.0f}, {5, 0x410000, false, 0.3f}};
  for (const Case& c : cases) {
    Outcome t;
    t.context(1, c.word);
    t.setf(kLaunch, 0.3f);
    t.setf(kLaunch + 4, 0.1f);
    t.g.store(t.d + kJuggles, static_cast<u32>(c.juggles));
    t.outcome();
    // 90 - 80 = 10 degrees: index ((trunc(182.044 x 10) + 2) >> 2) = 455, about 0.174.
    const float want = c.sine_scaled ? 0.3f * t.g.real(t.sine + 4 * 455) : c.want;
    EXPECT_EQ(t.g.real(t.d + kLaunchPair), want) << c.juggles;
    // The second launch value is stored negated and does not decay: it is -0.1 at every juggle
    // count here.
    EXPECT_EQ(t.g.real(t.d + kLaunchPair + 4), -0.1f) << c.juggles;
    // The exact comparison above would also pass with a wrong table, so this checks the entry
    // itself against sin 10 degrees.
    if (c.sine_scaled) EXPECT_NEAR(want, 0.3f * 0.17365f, 1e-4f);
  }
  Outcome t;  // an earlier launch decays with a later juggle hit of another kind
  t.context(1, 0x800);
  t.g.storef(t.d + kLaunchPair, 0.3f);
  t.g.store(t.d + kJuggles, 6);
  t.outcome();
  EXPECT_EQ(t.g.real(t.d + kLaunchPair), 0.0f);
}

// Stun is a base plus the set's extra, or its counter extra on a counter. The fixed rule's bases
// are 16, 12 and 10 for strong, medium and weak, so a strong hit gives 16 + 4 = 20 and a weak
// counter 10 + 8 = 18, whatever stun was there before.
TEST(HitOutcome, StunByRuleTimingShotAndReactionKind) {
  struct Case {
    const char* name;
    u32 fixed_rule;
    int32_t level;
    bool timing, shot, counter;
    int32_t shot_stun;
    u32 shot_flags;
    int32_t kind, before, add, add_counter, want;
  };
  // Without the fixed rule the base depends on the source. Melee without a timing record adds to
  // the running stun, 99 + 4 = 103. A shot's own stun is used when positive, 7 + 4 = 11; otherwise
  // the base is 5 for a light shot and 20 for another, so an own stun of -3 counts as none. A
  // total below zero becomes 0.
  const Case cases[] = {
      {"fixed rule, strong", 1, 2, false, false, false, 0, 0, 0, 99, 4, 8, 20},
      {"fixed rule, medium", 1, 1, false, false, false, 0, 0, 0, 99, 4, 8, 16},
      {"fixed rule, weak, counter", 1, 0, false, false, true, 0, 0, 0, 99, 4, 8, 18},
      {"fixed rule, kind 1 takes no extra", 1, 0, false, false, false, 0, 0, 1, 99, 4, 8, 10},
      {"melee with a timing record", 0, 2, true, false, false, 0, 0, 0, 99, 4, 8, 20},
      {"melee without one keeps the stun", 0, 2, false, false, false, 0, 0, 0, 99, 4, 8, 103},
      {"shot with its own stun", 0, 2, false, true, false, 7, 0x200, 0, 99, 4, 8, 11},
      {"light shot", 0, 2, false, true, false, 0, 0x200, 0, 99, 4, 8, 9},
      {"shot", 0, 2, false, true, false, -3, 0, 0, 99, 4, 8, 24},
      {"kind 1 leaves it", 0, 2, true, false, false, 0, 0, 1, 99, 4, 8, 99},
      {"negative is none", 0, 0, true, false, false, 0, 0, 0, 99, -40, 8, 0},
  };
  for (const Case& c : cases) {
    Outcome t;
    t.g.store(symbols::sym_GameEventBlock, c.fixed_rule);
    t.context(c.level, 0x800, c.counter ? 1 : 0);
    // The timing block at +0x2100 stays zeroed; the links leading to it are what these cases add,
    // and they are enough for the base to replace the old stun.
    if (c.timing) {
      t.g.store(t.a + kSideRecord, BattleGuest::kScratch + 0x2000);
      t.g.store(BattleGuest::kScratch + 0x2000 + 24, BattleGuest::kScratch + 0x2100);
    }
    if (c.shot) {
      t.g.store(t.ctx + kCtxShot, t.shot);
      t.g.store(t.shot + 1132, static_cast<u32>(c.shot_stun));
      t.g.store(t.shot + 20, c.shot_flags);
    }
    // Kind 1 comes from this field of the set, while the context's word stays 0x800 throughout. It
    // drops the extra under the fixed rule (10, not 14) and otherwise leaves the old stun of 99
    // untouched.
    t.set(kReactions + 8, static_cast<u32>(c.kind));
    t.set(kStun, static_cast<u32>(c.add));
    t.set(kStun + 4, static_cast<u32>(c.add_counter));
    t.g.store(t.d + kStunFrames, static_cast<u32>(c.before));
    t.outcome();
    EXPECT_EQ(t.g.sload(t.d + kStunFrames), c.want) << c.name;
  }
}

// A hit from the front flips the sign of both slide values, and flag 0x100 zeroes them. The heavy
// shake flag wins over the shake by level: at level 0 it gives 40 frames of 0.4, not 25 of 0.25. A
// level of -1 gives no shake.
TEST(HitOutcome, KnockbackShakeAndMarks) {
  struct Case {
    const char* name;
    u32 flags_a, flags_b, front;
    int32_t level;
    float speed, factor, amplitude;
    int32_t frames;
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, 1, 0.5f, 0.8f, 0.0f, 0},
      {"front", 0, 0, 1, 1, -0.5f, -0.8f, 0.0f, 0},
      {"no knockback", 0x100, 0, 1, 1, 0.0f, 0.0f, 0.0f, 0},
      {"heavy shake", 0x800000 | 0x400000, 0, 0, 0, 0.5f, 0.8f, 0.4f, 40},
      {"shake weak", 0x400000, 0, 0, 0, 0.5f, 0.8f, 0.25f, 25},
      {"shake medium", 0x400000, 0, 0, 1, 0.5f, 0.8f, 0.35f, 30},
      {"shake strong", 0x400000, 0, 0, 2, 0.5f, 0.8f, 0.435f, 42},
      {"no shake without a level", 0x400000, 0, 0, -1, 0.5f, 0.8f, 0.0f, 0},
  };
  for (const Case& c : cases) {
    Outcome t;
    t.use_camera(0);
    t.context(c.level, 0x800, 0, c.front);
    t.set(kFlagsA, c.flags_a);
    t.set(kFlagsB, c.flags_b);
    t.set(kWord116, 77);
    t.setf(kKnockback, 0.5f);
    t.setf(kKnockback + 4, 0.8f);
    t.outcome();
    EXPECT_EQ(t.g.real(t.d + kSlide), c.speed) << c.name;
    EXPECT_EQ(t.g.real(t.d + kSlide + 4), c.factor) << c.name;
    // This value is copied from the set in every case, even when the knockback is suppressed.
    EXPECT_EQ(t.g.sload(t.d + kRevivalTimer), 77) << c.name;
    EXPECT_EQ(t.g.sload(t.cam + kShakeFrames), c.frames) << c.name;
    EXPECT_EQ(t.g.real(t.cam + kShakeFrames + 4), c.amplitude) << c.name;
    EXPECT_EQ(t.g.real(t.cam + kShakeFrames + 8), 0.0f) << c.name;
    // The curve is written together with a shake and otherwise stays 0.
    EXPECT_EQ(t.g.sload(t.cam + kShakeFrames + 12), c.frames != 0 ? 6 : 0) << c.name;
  }
  Outcome t;
  t.context(1, 0x800);
  t.set(kFlagsA, 0x4000000 | 0x8000000);
  // The same value means different things in the two flag words: 0x800000 is a mark here in flags
  // B, but the heavy shake in flags A.
  t.set(kFlagsB, 0x800000);
  t.outcome();
  EXPECT_EQ(t.g.sload(t.d + kPenalty), 1);
  EXPECT_EQ(t.g.load(t.d + k544), 0x900u);
}

// Guard stun is 11, 8 or 6 by level plus the set's extra, so a strong hit gives 11 + 3 = 14. Level
// and throw also scale the push pair: 0.3 x 1.35 and 0.7 x 0.65 for a strong hit that is no throw.
// Level -1 takes the weak stun but leaves the push unscaled, even for a throw.
TEST(HitOutcome, GuardStunAndPushbackByLevelAndThrow) {
  struct Case {
    int32_t level;
    bool thrown;
    int32_t stun;
    float f, g;
  };
  const Case cases[] = {{2, false, 11, 1.35f, 0.65f}, {2, true, 11, 1.45f, 0.55f}, {1, false, 8, 1.25f, 0.75f},
                        {1, true, 8, 1.25f, 0.65f},   {0, false, 6, 1.0f, 1.0f},    {0, true, 6, 1.15f, 0.85f},
                        {-1, true, 6, 1.0f, 1.0f}};
  for (const Case& c : cases)
    for (u32 front : {0u, 1u}) {
      Outcome t;
      t.context(c.level, 0x800, 0, front);
      t.set(kFlagsB, c.thrown ? 0x2 : 0);
      t.set(kStun + 8, 3);
      t.setf(kGuardPush, 0.3f);
      t.setf(kGuardPush + 4, 0.7f);
      t.pushback();
      const float sign = front ? -1.0f : 1.0f;
      EXPECT_EQ(t.g.sload(t.d + kGuardStun), c.stun + 3) << c.level << " " << c.thrown;
      EXPECT_EQ(t.g.real(t.d + kSlide), sign * (0.3f * c.f)) << c.level << " " << c.thrown;
      EXPECT_EQ(t.g.real(t.d + kSlide + 4), sign * (0.7f * c.g)) << c.level << " " << c.thrown;
    }
  Outcome t;
  t.context(2, 0x800);
  // 11 - 20 would be -9, and the stun stops at 0. Flag 0x100 suppresses the pushback just as it
  // does the knockback.
  t.set(kStun + 8, static_cast<u32>(-20));
  t.set(kFlagsA, 0x100);
  t.setf(kGuardPush, 0.3f);
  t.pushback();
  EXPECT_EQ(t.g.sload(t.d + kGuardStun), 0);
  EXPECT_EQ(t.g.real(t.d + kSlide), 0.0f);
}

TEST(HitOutcome, HitStopRequests) {
  struct Case {
    const char* name;
    int32_t frames, delay_frames;
    float open_time;
    u32 flags_a;
    int32_t level, a_pending, d_pending, a_delay, d_delay;
    int32_t want, want_delay;  // -1: both fighters keep their own
  };
  // While either fighter has a delay running, a stop shorter than one already pending is refused
  // for both: 4 frames would outlast the attacker's 3, but the defender's 12 blocks them. An equal
  // stop still replaces.
  const Case cases[] = {
      {"set frames and delay", 8, 5, 2.5f, 0, 1, 0, 0, 0, 0, 8, 2},
      {"no positive delay gives one", 8, 2, 2.5f, 0, 1, 0, 0, 0, 0, 8, 1},
      {"shorter overrides without delays", 4, 2, 0.0f, 0, 1, 12, 12, 0, 0, 4, 2},
      {"shorter ignored while a delay runs", 4, 2, 0.0f, 0, 1, 3, 12, 0, 1, -1, -1},
      {"equal replaces while a delay runs", 12, 3, 0.0f, 0, 1, 12, 12, 2, 0, 12, 3},
      {"by level, strong", 0, 0, 0.0f, 0x200000, 2, 0, 0, 0, 0, 10, 1},
      {"by level, medium", 0, 0, 0.0f, 0x200000, 1, 0, 0, 0, 0, 6, 1},
      {"by level, weak", 0, 0, 0.0f, 0x200000, 0, 0, 0, 0, 0, 3, 1},
      {"heavy", 0, 0, 0.0f, 0x800000 | 0x200000, 0, 0, 0, 0, 0, 10, 1},
      {"none", 0, 0, 0.0f, 0, 2, 5, 6, 7, 8, -1, -1},
  };
  for (const Case& c : cases) {
    Outcome t;
    t.context(c.level, 0x800);
    t.set(kHitStopFrames, static_cast<u32>(c.frames));
    t.set(kHitStopDelay, static_cast<u32>(c.delay_frames));
    t.setf(kOpenTime, c.open_time);
    t.set(kFlagsA, c.flags_a);
    t.g.store(t.a + kStopAPending, static_cast<u32>(c.a_pending));
    t.g.store(t.d + kStopAPending, static_cast<u32>(c.d_pending));
    t.g.store(t.a + kStopADelay, static_cast<u32>(c.a_delay));
    t.g.store(t.d + kStopADelay, static_cast<u32>(c.d_delay));
    t.hit_stop();
    const bool kept = c.want < 0;
    EXPECT_EQ(t.g.sload(t.a + kStopAPending), kept ? c.a_pending : c.want) << c.name;
    EXPECT_EQ(t.g.sload(t.d + kStopAPending), kept ? c.d_pending : c.want) << c.name;
    EXPECT_EQ(t.g.sload(t.a + kStopADelay), kept ? c.a_delay : c.want_delay) << c.name;
    EXPECT_EQ(t.g.sload(t.d + kStopADelay), kept ? c.d_delay : c.want_delay) << c.name;
    // Frames derived from the level or the heavy flag are also written back into the set, so its
    // field no longer reads 0 after the request.
    if (c.frames <= 0 && c.flags_a != 0) EXPECT_EQ(t.g.sload(t.s + kHitStopFrames), c.want) << c.name;
  }
}

TEST(HitOutcome, HitStopOnlyWhenTheBattleAllowsIt) {
  struct Case {
    const char* name;
    u32 landed, camera_mode, a532, battle_flags;
    bool stops;
  };
  // The attacker's hold needs both bits, 0x8000 and 0x1000000; one alone still stops. Battle flag
  // 0x80000000 blocks the stop unless 0x2000000 is set with it.
  const Case cases[] = {
      {"landed", 1, 0, 0, 0, true},
      {"not landed", 0, 0, 0, 0, false},
      {"event camera", 1, 13, 0, 0, false},
      {"attacker held in a stop state", 1, 0, 0x8000 | 0x1000000, 0, false},
      {"one of the two bits", 1, 0, 0x8000, 0, true},
      {"four players without an event view", 1, 0, 0, 0x80000000, false},
      {"four players during an event", 1, 0, 0, 0x80000000 | 0x2000000, true},
  };
  for (const Case& c : cases) {
    Outcome t;
    t.use_camera(c.camera_mode);
    t.context(1, 0x800);
    t.g.store(t.ctx + kCtxLanded, c.landed);
    t.g.store(t.a + k532, c.a532);
    t.g.store(t.g.battle(0), c.battle_flags);
    t.set(kHitStopFrames, 9);
    t.hit_stop();
    EXPECT_EQ(t.g.sload(t.d + kStopAPending), c.stops ? 9 : 0) << c.name;
  }
}

}  // namespace
}  // namespace battle_test
