// Scripted damage against a host model of its single-precision chain: the counter, power and
// stat factors, throws, the damage level, the combo decay with its floor, a rush's finishing
// stretch; one critical draw; the vitals step takes the pending damage.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

// All four are offsets into the attacker's record, not the defender's.
constexpr u32 kDarkenTimer = 11548, kFinisherHits = 11612, kDarkened = 11616, kDarkenCount = 11620;
constexpr u32 kDamageRate = 0x1A9C, kComboDecay = 0x10;

// The defaults leave every factor neutral, so an unchanged Hit does exactly its base, 100. The
// decay of 0.5 has no effect until kComboDecay is set in the flags.
struct Hit {
  float base = 100.0f, power_a = 1.0f, power_d = 1.0f, rate = 1.0f, scale = 1.0f, decay = 0.5f;
  int32_t uses = 0, mod_a = 0, mod_d = 0, hits = 0;
  bool thrown = false;
  u32 flags = 0;
};

// The chain as written, factor by factor in float, truncated once at the end.
int32_t scripted_model(const Hit& h) {
  // The use counter adds a tenth per use up to a factor of 3, reached at 20 uses; 5 uses turn 100
  // into 150. The order of the factors and the float type matter throughout, because the result is
  // compared exactly after truncation and another rounding could shift it by a point.
  float g = h.base * 1.0f * (h.uses > 0 ? std::min(1.0f + 0.1f * static_cast<float>(h.uses), 3.0f) : 1.0f);
  if (g >= 0.0f) {
    g = g * h.power_a / h.power_d;
    if (g <= 0.0f) g = 1.0f;
  }
  // Both stat terms are taken from the same g, so they add up and do not compound. With g = 100,
  // mods 20 and -30 give 60 and 90, making 250; mods -100 and 60 give -300 and -180, and the
  // negative result becomes 1.
  const float f = 0.0f - 0.0f + static_cast<float>(h.mod_a) * 0.03f * g;
  g = g + f + static_cast<float>(h.mod_d) * -0.03f * g;
  if (g <= 0.0f) g = 1.0f;
  g = g * h.rate * 1.0f * 1.0f * 1.0f * 1.0f;
  if ((h.flags & kComboDecay) != 0) {
    // Above 1.001 the scale is applied once, whatever the number of hits. Otherwise a step is
    // applied per hit already taken, so with 0 hits it changes nothing.
    if (h.scale > 1.001f) {
      g = g * h.scale;
    } else {
      // Near 1 the step is the decay, slightly scaled; at 0.999 and below the scale itself is the
      // step. Four hits at scale 1 and decay 0.5 take 100 to 6.25, which the floor below raises to
      // 20.
      const float step = h.scale > 0.999f ? h.decay * h.scale : h.scale;
      for (int32_t i = 0; i < h.hits; ++i) g = g * step;
    }
    // The floor comes from the raw base, not from the value after counter, powers and mods.
    if (g <= h.base / 5.0f) g = h.base / 5.0f;
    if (g <= 0.0f) g = 1.0f;
  }
  return static_cast<int32_t>(g);
}

// Fighter `a` attacks and `d` defends. One field can serve many hits as long as set() runs before
// each, since it rewrites every input that hit() does not pass itself.
struct ScriptedField {
  BattleGuest g;
  u32 a, d;
  ScriptedField() {
    a = g.add(0, 0);
    d = g.add(1, 1);
    for (u32 f : {a, d}) {
      g.store(f + kMaxLife, 100000);
      g.storef(f + kComboScaleA, 1.0f);
    }
  }
  void set(const Hit& h) {
    g.storef(symbols::sym_GameOptions + kDamageRate, h.rate);
    g.storef(a + kPower, h.power_a);
    g.storef(d + kPower, h.power_d);
    g.storef(a + kComboScaleA, h.scale);
    g.guest().runtime().memory.store16(a + kUsage, static_cast<kelprun::u16>(h.uses));
    // The attacker's mod is read from a different halfword for a throw (+2) than for a hit (+4),
    // and the defender's from +6. Negative mods keep their sign through the 16-bit cast as two's
    // complement.
    g.guest().runtime().memory.store16(a + kStatMods + 2 * (h.thrown ? 1 : 2), static_cast<kelprun::u16>(h.mod_a));
    g.guest().runtime().memory.store16(d + kStatMods + 6, static_cast<kelprun::u16>(h.mod_d));
    g.store(d + k544, h.thrown ? 0x2 : 0);
    g.store(d + kHitsTaken, static_cast<u32>(h.hits));
    // Clearing the pending damage means the next reading belongs to the next hit. The attacker's
    // darkening counts are not reset here, and the rush test relies on that.
    g.store(d + kPending, 0);
  }
  void hit(const Hit& h, int32_t hits = 1) {
    // Bits 0x1 and 0x2 are added to every hit made this way. The two floats travel as their bit
    // patterns, because the call takes only words.
    g.call(symbols::sym_scripted_hit_bits, {a, d, h.flags | 0x2 | 0x1, static_cast<u32>(hits), bits(h.base), bits(h.decay)});
  }
  u32 seed() { return g.load(symbols::sym_GameMath + kSeed); }
};

TEST(ScriptedHit, TheChainAgainstTheModel) {
  ScriptedField t;
  int checked = 0;
  for (float base : {100.0f, 37.5f})
    for (int32_t uses : {0, 5})
      for (float power_a : {1.0f, 1.25f})
        for (float power_d : {1.0f, 0.8f})
          for (bool thrown : {false, true})
            for (auto [mod_a, mod_d] : {std::pair<int32_t, int32_t>{0, 0}, {20, -30}, {-100, 60}})
              for (float rate : {1.0f, 0.825f})
                for (auto [flags, scale, hits] :
                     {std::tuple<u32, float, int32_t>{0, 1.0f, 4}, {kComboDecay, 0.999f, 4}, {kComboDecay, 1.0f, 4},
                      {kComboDecay, 1.001f, 10}, {kComboDecay, 1.2f, 3}, {kComboDecay, 0.5f, 0}}) {
                  // The scales sit on the edges of the decay's ranges: 0.999 is itself the step,
                  // 1.001 still counts as near 1, and 1.2 is applied once. The row with 0.5 and no
                  // hits must change nothing.
                  Hit h;
                  h.base = base, h.uses = uses, h.power_a = power_a, h.power_d = power_d, h.thrown = thrown;
                  h.mod_a = mod_a, h.mod_d = mod_d, h.rate = rate, h.flags = flags, h.scale = scale, h.hits = hits;
                  t.set(h);
                  t.hit(h);
                  ASSERT_EQ(t.g.sload(t.d + kPending), scripted_model(h))
                      << base << " uses " << uses << " powers " << power_a << "/" << power_d << " thrown " << thrown
                      << " mods " << mod_a << "/" << mod_d << " rate " << rate << " flags " << flags << " scale "
                      << scale << " hits " << hits;
                  ++checked;
                }
  // The product is 1152. It fails if a value is added to a loop, or a loop is dropped, without the
  // count being brought up to date.
  EXPECT_EQ(checked, 2 * 2 * 2 * 2 * 2 * 3 * 2 * 6);
}

TEST(ScriptedHit, TheComboDecayNeverGoesBelowAFifthOfTheBase) {
  ScriptedField t;
  Hit h;
  // Ten halvings would take 120 down to about 0.12; the floor holds it at 120 / 5 = 24.
  h.flags = kComboDecay, h.hits = 10, h.decay = 0.5f, h.base = 120.0f;
  t.set(h);
  t.hit(h);
  EXPECT_EQ(t.g.sload(t.d + kPending), 24);
  h.flags = 0;  // without the decay no floor: ten hits taken change nothing
  t.set(h);
  t.hit(h);
  EXPECT_EQ(t.g.sload(t.d + kPending), 120);
}

TEST(ScriptedHit, OneCriticalDrawForAHitNoneForAThrow) {
  for (bool thrown : {false, true}) {
    ScriptedField t;
    const u32 seed = t.seed();
    // One draw is made by hand to learn which seed follows it, and the old seed is then put back.
    // Without the rewind the hit would start one draw later and the comparison would mean nothing.
    t.g.call(symbols::sym_game_rand_range, {0, 100});
    const u32 one_draw = t.seed();
    t.g.store(symbols::sym_GameMath + kSeed, seed);
    Hit h;
    h.thrown = thrown;
    t.set(h);
    t.hit(h);
    EXPECT_EQ(t.seed(), thrown ? seed : one_draw) << thrown;
  }
}

TEST(ScriptedHit, ARushsFinishingStretchAndItsDarkening) {
  struct Case {
    const char* name;
    int32_t kind, step;
    u32 character, darkened;
    int32_t hits_to_darken;  // 0: never
    bool reduced;
  };
  // The finishing stretch starts at step 5 for kind 1 and at step 29 for kind 8. How many hits
  // bring the darkening depends on the character: 1 for character 1, 3 for 33 and 11 for 39.
  for (const Case& k : {Case{"rush before its finish", 1, 4, 1, 1, 0, false},
                        Case{"rush finishing", 1, 5, 1, 1, 1, true}, Case{"character 33 needs three", 1, 6, 33, 1, 3, true},
                        Case{"not darkened yet", 1, 5, 1, 0, 0, true}, Case{"rush of two before 29", 8, 28, 1, 1, 0, false},
                        Case{"rush of two finishing", 8, 29, 39, 1, 11, true}}) {
    ScriptedField t;
    t.g.store(symbols::sym_GameEventBlock + 4, static_cast<u32>(k.kind));
    t.g.store(symbols::sym_GameEventBlock + 4 + 24, static_cast<u32>(k.step));
    t.g.store(t.a + kCharacter, k.character);
    t.g.store(t.a + kDarkened, k.darkened);
    Hit h;
    h.base = 200.0f;
    // Eleven hits are just enough to reach the largest threshold. The counts build up on the
    // attacker from hit to hit, while set() clears the pending damage each time.
    for (int32_t n = 1; n <= 11; ++n) {
      t.set(h);
      t.hit(h);
      const float factor = k.kind == 1 || k.kind == 8 ? 0.75f : 1.0f;  // a running event's damage factor
      // Outside the stretch 200 becomes 150; inside it 150 * 0.3 gives 45.
      const int32_t want = static_cast<int32_t>(200.0f * factor * (k.reduced ? 0.3f : 1.0f));
      ASSERT_EQ(t.g.sload(t.d + kPending), want) << k.name << " " << n;
      ASSERT_EQ(t.g.sload(t.a + kDarkenCount), k.reduced ? n : 0) << k.name << " " << n;
      // The two counts differ: kDarkenCount rises with each reduced hit, kFinisherHits only if the
      // attacker is marked as darkened. The row not darkened yet therefore reaches 11 in the first
      // and stays at 0 in the second.
      ASSERT_EQ(t.g.sload(t.a + kFinisherHits), k.reduced && k.darkened != 0 ? n : 0) << k.name << " " << n;
      const bool darkens = k.hits_to_darken != 0 && n >= k.hits_to_darken;
      ASSERT_EQ(t.g.sload(t.a + kDarkenTimer), darkens ? 10 : 0) << k.name << " " << n;
    }
  }
}

TEST(ScriptedHit, TheVitalsStepTakesThePendingDamageAndTheCountsFollow) {
  ScriptedField t;
  Hit h;
  h.base = 150.0f;
  t.set(h);
  // Called directly so that flags are 0 and the hit count is 3; hit() would add its two bits. The
  // count joins the combo but does not multiply the damage, which stays 150.
  t.g.call(symbols::sym_scripted_hit_bits, {t.a, t.d, 0, 3, bits(h.base), bits(1.0f)});
  EXPECT_EQ(t.g.sload(t.d + kPending), 150);
  EXPECT_EQ(t.g.load(t.d + k540) & 0x400, 0x400u);
  EXPECT_EQ(t.g.sload(t.d + kHitsTaken), 3) << "the hits join the defender's combo";
  const u32 table = BattleGuest::kScratch;  // the vitals step runs for a fighter with a parameter set
  for (u32 w = 0; w < 56; w += 4) t.g.store(table + w, 0);
  t.g.store(t.d + kParamSet, table);
  // The step moves the 150 into the defender's damage and empties the pending word, so running it
  // again would not find the same hit a second time.
  t.g.call(symbols::sym_BtlVitalsStep, {t.d});
  EXPECT_EQ(t.g.sload(t.d + kDamage), 150);
  EXPECT_EQ(t.g.sload(t.d + kPending), 0);
}

}  // namespace
}  // namespace battle_test
