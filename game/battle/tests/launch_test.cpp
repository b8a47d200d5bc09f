// Knock-down launches: the six curves against a float model of them over angles, combos,
// weights and reaction words; explicit trajectories; the holds and the reaction counter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_guest.h"
#include "support/clock_at_zero.h"

namespace battle_test {
namespace {

// Runs the guest's launch set-up on one attacker and one defender and compares the velocity words
// it writes with values computed here. The curve model indexes a copy of the guest's own sine
// table, so results can be compared bit for bit. Inputs go in through object words: the kind bits
// and parameter set on the defender, the angle and hit count on the attacker. Frame, distance and
// rise words give an explicit trajectory in place of a curve.
constexpr u32 kStopWords = 1340, kHang = 1420, kDistance = 1424, kRise = 1428, kDescent = 1432;

// The velocity words +1340..+1376 a launch writes.
struct LaunchMotion {
  float x, x_change, y, gravity, z, z_change, slide, slide_factor;
};

// Defender 0 hit by attacker 1; the defender's parameter set (weight at +4) at kScratch.
struct Launch {
  BattleGuest g;
  std::vector<float> sine;
  u32 d, a;
  Launch() {
    test_support::register_clock_at_zero(g.guest().runtime());
    // The math start returns the table's address; its 16384 floats are copied so the model works
    // from the guest's exact entries.
    const u32 table = g.call(symbols::sym_battle_math_start, {});
    for (u32 i = 0; i < 16384; ++i) sine.push_back(g.real(table + 4 * i));
    d = g.add(0, 0);
    a = g.add(1, 1);
    // The defender finds its attacker through this link; with 0 here a launch writes nothing.
    g.store(d + kHoldLink, a);
  }
  void weight(float w) {
    g.storef(BattleGuest::kScratch + 4, w);
    g.store(d + kParamSet, BattleGuest::kScratch);
  }
  void marked_motion() {
    // Word i gets 7 + i, so after a launch that does nothing gravity (word 3) still reads 10,
    // x_change (word 1) 8 and slide (word 8) 15.
    for (u32 i = 0; i < 10; ++i) g.storef(d + kStopWords + 4 * i, 7.0f + i);
  }
  LaunchMotion motion() {
    auto r = [&](u32 k) { return g.real(d + kStopWords + 4 * k); };
    return {r(0), r(1), r(2), r(3), r(4), r(5), r(8), r(9)};
  }
  void launch() { g.call(symbols::sym_BtlSetupLaunch, {d}); }
};

// The curves as written, in single precision, over the guest's own sine table.
struct CurveModel {
  const std::vector<float>& t;
  // The mask wraps the index to the table's 16384 entries, so one past the end or below zero stays
  // in range.
  float sin_at(int32_t i) const { return t[static_cast<u32>(i) & 0x3FFF]; }
  // Kind bits are tried in the order 5, 6 or 7, 8 or 9, and any other word takes the last curve.
  // Keep the order of the float products: the results are compared as bits, and regrouping can
  // change the rounding.
  LaunchMotion run(u32 word, int32_t angle, int32_t hits, float scale) const {
    LaunchMotion m{0, 0, 0, -0.0146484375f, 0, 0, 0, 0.9375f};
    // The magnitude is taken first, then its low 16 bits: -0x4000 acts as 0x4000, and 0x12345 as
    // 0x2345.
    const int32_t n = (angle < 0 ? -angle : angle) & 0xFFFF;
    float v = 0, h = 0;
    if (word & kKind5) {
      // The cap keeps the factor 65 - capped at 1 or more. At angle 0, no hits give 16384 * 65 /
      // 64 = 16640 and index 4160 + 4096 = 8256, while 64 hits give 256 and index 64 + 4096 =
      // 4160. h stays 0, so this kind has no sideways speed.
      const int32_t capped = hits > 64 ? 64 : hits;
      const int32_t c = (n / 2 + 0x4000) * (65 - capped);
      v = 0.0625f * -sin_at(((((c / 64) + 2) >> 2) + 4096) & 0x3FFF) * scale;
    } else if (word & (kKind6 | kKind7)) {
      const int32_t i = ((n >> 2) + 2) >> 2;
      // 4096 is a quarter of the table, so the vertical and sideways speeds read entries a quarter
      // apart.
      v = 0.125f * -sin_at(i + 4096) * scale;
      h = 0.1875f * -sin_at(i) * scale;
      if (word & kKind7) v *= 2.0f;
    } else if (word & (kKind8 | kKind9)) {
      // Hits shrink the index: at angle 0 it is (8192 * 65 / 64 + 2) >> 2 = 2080 with no hits and
      // 32 with 64. From 65 on it stays 0 and lift falls instead, -0.01 at 65 and -0.16 at 80.
      int32_t i = 0;
      float lift = 0;
      if (hits < 65)
        i = ((((((n * 6) >> 3) + 8192) * (65 - hits) / 64) + 2) & 0xFFFF) >> 2;
      else
        lift = -0.01f * static_cast<float>(hits - 64);
      v = (lift + 0.1015625f * -sin_at((i + 4096) & 0x3FFF)) * scale;
      h = 0.0390625f * -sin_at(i) * scale;
      // 0x8 counts only together with 0x4: 0x4 alone gives 1.1, both give 1.1 * 1.8, and 0x8 alone
      // changes nothing.
      if ((word & kKind9) && (word & 0x4)) {
        v *= 1.1f;
        if (word & 0x8) v *= 1.8f;
      }
    } else {
      const int32_t i = (((n >> 2) & 0x3FFF) + 12290) >> 2;
      v = 0.125f * -sin_at(i + 4096) * scale;
      h = 0.25f * -sin_at(i) * scale;
    }
    m.y = v * 1.65f;
    m.x = m.z = h * 1.65f;
    return m;
  }
};

void expect_motion(const LaunchMotion& got, const LaunchMotion& want, const std::string& what) {
  EXPECT_EQ(bits(got.x), bits(want.x)) << what << " x " << got.x << " want " << want.x;
  EXPECT_EQ(bits(got.y), bits(want.y)) << what << " y " << got.y << " want " << want.y;
  EXPECT_EQ(bits(got.z), bits(want.z)) << what;
  EXPECT_EQ(bits(got.gravity), bits(want.gravity)) << what;
  EXPECT_EQ(got.x_change, 0.0f) << what;
  EXPECT_EQ(got.z_change, 0.0f) << what;
  EXPECT_EQ(got.slide, 0.0f) << what;
  EXPECT_EQ(got.slide_factor, 0.9375f) << what;
}

TEST(Launch, CurvesEqualTheirModelOverAnglesCombosWeightsAndWords) {
  Launch t;
  const CurveModel model{t.sine};
  const u32 words[] = {kKind5, kKind6, kKind7, kKind8, kKind9, kKind9 | 0x4, kKind9 | 0x8, kKind9 | 0xC, kKind10};
  const int32_t angles[] = {0, 0x1234, 0x4000, -0x4000, 0x5FFF, 0xC000, 0x12345, -1};
  const int32_t combos[] = {0, 9, 64, 65, 80};
  struct Weight {
    float w, scale;
  };
  // The scale is 4800 / (4000 + 800 * w): weight 1 gives 1, weight 0 gives 1.2, and 0.35 gives
  // 4800 / 4280, about 1.12.
  const Weight weights[] = {{1.0f, 1.0f}, {0.0f, 1.2f}, {0.35f, 4800.0f / (4000.0f + 800.0f * 0.35f)}};
  int checked = 0;
  for (const Weight& w : weights) {
    t.weight(w.w);
    for (u32 word : words)
      for (int32_t angle : angles)
        for (int32_t hits : combos) {
          t.g.store(t.d + k548, word);
          t.g.store(t.a + kLaunchAngle, static_cast<u32>(angle));
          t.g.store(t.a + kComboHits, static_cast<u32>(hits));
          // Refilled before each launch so that values left by the previous combination cannot
          // pass for new ones.
          t.marked_motion();
          t.launch();
          expect_motion(t.motion(), model.run(word, angle, hits, w.scale),
                        "word " + std::to_string(word) + " angle " + std::to_string(angle) + " hits " +
                            std::to_string(hits) + " weight " + std::to_string(w.w));
          ++checked;
        }
  }
  EXPECT_EQ(checked, 3 * 9 * 8 * 5);
}

TEST(Launch, EdgeValuesOfTheCurves) {
  Launch t;
  t.weight(0.0f);
  // A launch angle of 0x4000 is taken as its magnitude: index ((0x4000 >> 2) + 2) >> 2 = 1024.
  t.g.store(t.d + k548, kKind7);
  t.g.store(t.a + kLaunchAngle, 0x4000);
  t.launch();
  EXPECT_EQ(bits(t.motion().y), bits(0.125f * -t.sine[1024 + 4096] * 1.2f * 2.0f * 1.65f));
  EXPECT_EQ(bits(t.motion().x), bits(0.1875f * -t.sine[1024] * 1.2f * 1.65f));
  // From 65 hits on the kind-8 curve no longer reads the angle and sinks 0.01 a hit.
  t.weight(1.0f);
  t.g.store(t.d + k548, kKind8);
  t.g.store(t.a + kComboHits, 70);
  float first = 0;
  for (int32_t angle : {0, 0x3000, -0x7000}) {
    t.g.store(t.a + kLaunchAngle, static_cast<u32>(angle));
    t.launch();
    if (angle == 0) first = t.motion().y;
    EXPECT_EQ(t.motion().y, first) << angle;
  }
  EXPECT_EQ(bits(first), bits((-0.01f * 6.0f + 0.1015625f * -t.sine[4096]) * 1.65f));
  // A weight whose divisor is zero launches as if unscaled.
  t.weight(-5.0f);
  EXPECT_EQ(std::bit_cast<float>(t.g.call(symbols::sym_launch_weight_scale_bits, {t.d})), 1.0f);
  t.weight(0.0f);
  EXPECT_EQ(std::bit_cast<float>(t.g.call(symbols::sym_launch_weight_scale_bits, {t.d})), 1.2f);
  t.g.store(t.d + kParamSet, 0);
  EXPECT_EQ(std::bit_cast<float>(t.g.call(symbols::sym_launch_weight_scale_bits, {t.d})), 1.0f);
}

TEST(Launch, TheLowAngleReplacesTheAttackersForDefeatedAndDownedDefenders) {
  Launch t;
  t.weight(1.0f);
  const CurveModel model{t.sine};
  struct Case {
    const char* name;
    u32 word, state, s540, s544;
    int32_t angle;
  };
  // Kind 10 takes the low angle 0x6000 when state has 0x1000; kind 8 takes it when +544 has 0x100
  // and the air bit 0x4 of +540 is clear. Otherwise the attacker's 0x1000 stands.
  const Case cases[] = {
      {"kind 10 on a defeated defender", kKind10, 0x1000, 0, 0, 0x6000},
      {"kind 10 standing", kKind10, 0, 0, 0, 0x1000},
      {"kind 8 on the ground with +544 0x100", kKind8, 0, 0, 0x100, 0x6000},
      {"kind 8 in the air", kKind8, 0, 0x4, 0x100, 0x1000},
      {"kind 8 on the ground without 0x100", kKind8, 0, 0, 0, 0x1000},
      {"kind 9 is never replaced", kKind9, 0x1000, 0, 0x100, 0x1000},
  };
  for (const Case& c : cases) {
    t.g.store(t.d + kState, c.state);
    t.g.store(t.d + k540, c.s540);
    t.g.store(t.d + k544, c.s544);
    t.g.store(t.d + k548, c.word);
    t.g.store(t.a + kLaunchAngle, 0x1000);
    t.launch();
    expect_motion(t.motion(), model.run(c.word, c.angle, 0, 1.0f), c.name);
  }
}

TEST(Launch, ExplicitTrajectories) {
  struct Case {
    const char* name;
    int32_t frames, hang;
    float distance, rise, gravity, descent;
    bool pending;
  };
  // The top comes at frames / 2 + hang, at least 1, and gravity is -|rise| / top. With 30 frames
  // and 6 hang frames the top is 21, leaving 9 to fall, so the descent gravity covers the same
  // height, gravity * 441 / 2, in 9 frames. With 10 and 5 the top is frame 10, no time is left,
  // and the descent word keeps its 99.
  const Case cases[] = {
      {"no hang keeps one gravity", 30, 0, 3.0f, 0.3f, -(0.3f / 15.0f), 99.0f, false},
      {"hang frames switch to a descent gravity", 30, 6, 3.0f, 0.3f, -(0.3f / 21.0f),
       (-(0.3f / 21.0f) * 441.0f / 2.0f) / (81.0f / 2.0f), true},
      {"a falling start still pulls down", 20, 2, -1.0f, -0.24f, -(0.24f / 12.0f),
       (-(0.24f / 12.0f) * 144.0f / 2.0f) / (64.0f / 2.0f), true},
      {"one frame: the top is taken as one frame", 1, 0, 1.0f, 0.5f, -0.5f, 99.0f, false},
      {"no descent time keeps one gravity", 10, 5, 1.0f, 0.5f, -(0.5f / 10.0f), 99.0f, false},
  };
  for (const Case& c : cases) {
    Launch t;
    t.marked_motion();
    t.g.store(t.d + k548, kKind7);  // a curve kind does not matter with a trajectory
    t.g.store(t.d + kFrames, static_cast<u32>(c.frames));
    t.g.store(t.d + kHang, static_cast<u32>(c.hang));
    t.g.storef(t.d + kDistance, c.distance);
    t.g.storef(t.d + kRise, c.rise);
    t.g.storef(t.d + kDescent, 99.0f);
    t.g.storef(t.d + kCarried, 5.0f);
    // Bit 0x4 starts opposite to the expected value, so both setting and clearing it are seen to
    // happen.
    t.g.store(t.d + k560, c.pending ? 0 : 0x4);
    t.launch();
    const LaunchMotion m = t.motion();
    EXPECT_EQ(m.x, -c.distance / static_cast<float>(c.frames)) << c.name;
    EXPECT_EQ(m.z, m.x) << c.name;
    EXPECT_EQ(m.y, c.rise) << c.name;
    EXPECT_EQ(m.gravity, c.gravity) << c.name;
    EXPECT_TRUE(std::isfinite(m.gravity)) << c.name;
    EXPECT_EQ(m.slide, 0.0f) << c.name;
    EXPECT_EQ(m.slide_factor, 0.0f) << c.name;
    EXPECT_EQ(m.x_change, 0.0f) << c.name;
    EXPECT_EQ(t.g.real(t.d + kDescent), c.descent) << c.name;
    EXPECT_EQ(t.g.load(t.d + k560) & 0x4, c.pending ? 0x4u : 0u) << c.name;
    EXPECT_EQ(t.g.load(t.d + kFrames), 0u) << c.name;
    EXPECT_EQ(t.g.load(t.d + kHang), static_cast<u32>(c.hang)) << "the hang frames stay: " << c.name;
    EXPECT_EQ(t.g.real(t.d + kDistance), 0.0f) << c.name;
    EXPECT_EQ(t.g.real(t.d + kRise), 0.0f) << c.name;
    EXPECT_EQ(t.g.real(t.d + kCarried), 0.0f) << c.name;
  }
}

TEST(Launch, NothingWithoutAnAttackerWhileAnEventHoldsThePairOrWithoutAKnockDownKind) {
  struct Case {
    const char* name;
    bool attacker;
    int32_t kind, step;
    u32 word;
    bool moves;
  };
  // The rows sit on both sides of the limits: kind 8 holds the pair at steps 21 and 29 but not at
  // 20 or 30, kind 2 at 7 but not 8, kind 1 at 5 but not 6.
  const Case cases[] = {
      {"no attacker", false, 0, 0, kKind6, false},
      {"kind 8 at step 21", true, 8, 21, kKind6, false},
      {"kind 8 at step 29", true, 8, 29, kKind6, false},
      {"kind 8 at step 30", true, 8, 30, kKind6, true},
      {"kind 8 at step 20", true, 8, 20, kKind6, true},
      {"kind 2 at step 7", true, 2, 7, kKind6, false},
      {"kind 2 at step 8", true, 2, 8, kKind6, true},
      {"kind 1 at step 5", true, 1, 5, kKind6, false},
      {"kind 1 at step 6", true, 1, 6, kKind6, true},
      {"kind 9 holds nothing", true, 9, 3, kKind6, true},
      {"kinds 2-4 launch nothing", true, 0, 0, 0x3800, false},
  };
  for (const Case& c : cases) {
    Launch t;
    if (!c.attacker) t.g.store(t.d + kHoldLink, 0);
    t.g.store(symbols::sym_GameEventBlock + kEvent, static_cast<u32>(c.kind));
    t.g.store(symbols::sym_GameEventBlock + kEvent + 24, static_cast<u32>(c.step));
    t.g.store(t.d + k548, c.word);
    t.g.store(t.a + kLaunchAngle, 0x2000);
    t.marked_motion();
    t.launch();
    const LaunchMotion m = t.motion();
    EXPECT_EQ(m.gravity != 10.0f, c.moves) << c.name;
    EXPECT_EQ(m.x_change == 8.0f, !c.moves) << c.name;
    EXPECT_EQ(m.slide, c.moves ? 0.0f : 15.0f) << c.name;
  }
}

TEST(Launch, ReactionCountFromTheAttackOrTheReactionWord) {
  Launch t;
  const u32 attack = BattleGuest::kScratch + 0x400;  // an attack set's reaction count at +88
  struct Case {
    int32_t count;
    u32 word;
    int32_t added;
  };
  // A count of 0 or more is added as it stands, so 0 adds nothing. A negative count falls back to
  // the word: 0x6 gives 3, or 5 with 0x8000000, and an empty word still gives 1.
  const Case cases[] = {{4, 0x8000004, 4},  {0, 0x8000000, 0}, {-1, 0x8000006, 5}, {-1, 0x4000006, 3},
                        {-1, 0x6, 3},       {-1, 0x2, 2},      {-1, 0x1, 1},       {-7, 0x0, 1}};
  // Runs on across the cases because the defender's counter accumulates: 4, 4, 9, 12, 15, 17, 18,
  // 19.
  int32_t total = 0;
  for (const Case& c : cases) {
    t.g.store(attack + 88, static_cast<u32>(c.count));
    t.g.store(t.d + k548, c.word);
    t.g.call(symbols::sym_ChrAddReactionCount, {t.d, attack});
    total += c.added;
    EXPECT_EQ(t.g.sload(t.d + kReactionCount), total) << "count " << c.count << " word " << c.word;
  }
}

}  // namespace
}  // namespace battle_test
