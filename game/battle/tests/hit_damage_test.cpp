// A hit's damage: the base values, the damage chain against a single-precision model over
// damage, level, counters, throws, stat modifiers, counter scale, power, combo scale and decay,
// events, finishers, the one-life cap and the scenario rules.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Fighters.
constexpr u32 kTargetRecord = 11372, kProtectedA = 11256, kFamilies = 11552, kLastFamily = 11600, kDarken = 11548,
              kPendingDamage = 644, kCharacterOf = 16, kBoost = 680;
// Context words.
constexpr u32 kCtxDamage = 16, kCtxBasis = 20, kCtxDefenderFlags = 32;

// The fixture builds one guest with attacker a and defender d, a hit's set record at s and the hit
// context 0x400 bytes above it. Tests write inputs into guest memory, call a routine, and read its
// results back from the context or the fighters.
struct Damage {
  BattleGuest g;
  u32 a, d, s = BattleGuest::kScratch, ctx = BattleGuest::kScratch + 0x400;
  Damage() {
    a = g.add(0, 0);
    d = g.add(1, 1);
    // The 0x800 bytes cover both the set record and the context, so a field a test doesn't set
    // reads as zero.
    for (u32 i = 0; i < 0x800; i += 4) g.store(s + i, 0);
    // The defender's power is a divisor in the chain and the attacker's a factor, so both need a
    // neutral one rather than the cleared zero.
    for (u32 f : {a, d}) g.storef(f + kPower, 1.0f);
    g.store(d + kTargetRecord, a);  // with an opponent an unprotected defender answers with response 0
    g.store(a + kTargetRecord, d);
    const float rates[] = {1.0f, 1.5f, 1.01f, 1.0f, 0.825f};
    for (u32 i = 0; i < 5; ++i) g.storef(symbols::sym_GameOptions + kOptionRates + 4 * i, rates[i]);
    // The context starts with three addresses: attacker, set record, defender. The result words at
    // kCtxDamage and above come after them.
    g.store(ctx, a);
    g.store(ctx + 4, s);
    g.store(ctx + 8, d);
    // The chain takes the lower of this scale and the set's when the set's is not above 1.001, so
    // a zero here would wipe out the damage.
    g.storef(a + kComboScaleA, 1.0f);
  }
  int32_t word(u32 offset) { return g.sload(ctx + offset); }
  void put(u32 offset, int32_t value) { g.store(ctx + offset, static_cast<u32>(value)); }
  // The base routine derives damage and basis from the set record's value, while the chain starts
  // from the damage and basis already in the context. Tests of the chain therefore put kCtxDamage
  // first.
  void base() { g.call(symbols::sym_BtlBaseDamage, {ctx}); }
  void chain() { g.call(symbols::sym_BtlDamageChain, {ctx}); }
  // Modifiers are signed halfwords packed two to a word, and this changes one without touching its
  // neighbour. Index 3 gives the word at kStatMods + 4 and a shift of 16, the upper half.
  void stat_mod(u32 f, u32 index, int16_t value) {
    const u32 at = f + kStatMods + 2 * (index & ~1u);
    u32 w = g.load(at);
    const u32 shift = (index & 1) * 16;
    // Going through uint16_t stops a negative value's sign bits from spilling into the other half:
    // -15 becomes 0xFFF1, not 0xFFFFFFF1.
    w = (w & ~(0xFFFFu << shift)) | (static_cast<u32>(static_cast<uint16_t>(value)) << shift);
    g.store(at, w);
  }
};

// Divides before multiplying and truncates only the added part, an order that matters for matching
// single-precision results. For 25 and 11.5 percent the extra is 2.875, cut to 2, giving 27.
int32_t bonus(int32_t v, float percent) { return v + static_cast<int32_t>(static_cast<float>(v) / 100.0f * percent); }

// One input set for the chain. The hits field is the number the defender has already taken, so 0
// means the first hit of a combo, and uses drives the counter scale.
struct ChainCase {
  int32_t damage, level;
  bool counter, thrown, open_counter;
  int16_t mod_a, mod_d;
  int32_t uses;
  float power_a, power_d, set_scale, own_scale, decay;
  int32_t value, hits;
  bool no_decay;
  bool plain_character;  // the attacker lacks property flag 0x40
};

// The chain of a melee hit outside events, in two-player play, without attachments.
int32_t chain_model(const ChainCase& c, float& own_scale) {
  int32_t d = times(c.damage, 1.0f);
  // Each use adds a tenth up to a ceiling of three: 3 uses give 1.3, and 25 uses would give 3.5
  // but are held at 3.0.
  const float counter_scale = c.uses > 0 ? std::min(1.0f + 0.1f * static_cast<float>(c.uses), 3.0f) : 1.0f;
  d = times(d, counter_scale);
  // Negative damage skips the power and modifier steps along with their floors of one, and later
  // leaves before the decay.
  if (d >= 0) {
    d = times(d, c.power_a);
    d = static_cast<int32_t>(static_cast<float>(d) / c.power_d);
    // Truncation can reach zero for small hits. Damage 1 with powers 0.8 and 1.25 becomes 0 after
    // the first product and is lifted back to 1.
    if (d <= 0) d = 1;
  }
  if (d >= 0) {
    const float df = static_cast<float>(d);
    const float f = 0.0f - 0.0f + static_cast<float>(c.mod_a) * 0.03f * df;
    // The two modifiers work with opposite signs, so a negative one on the defender raises the
    // damage. With -100 and 100 a hit of 100 loses 600, and the floor below turns -500 into 1.
    d += static_cast<int32_t>(f + static_cast<float>(c.mod_d) * -0.03f * df);
    if (!c.thrown) d = times(d, 1.0f);
    const float by_level[4] = {11.5f, 12.5f, 13.5f, 11.0f}, thrown_level[4] = {14.5f, 16.5f, 18.5f, 12.0f};
    // The fourth column serves every level outside 0 to 2, such as the -1 the test passes.
    const int li = c.level >= 0 && c.level <= 2 ? c.level : 3;
    // The bonuses compound, each taken from the value the previous one left. A level 0 counter
    // turns 100 into 111, and an open counter then adds 42 for 153.
    if (c.counter) d = bonus(d, by_level[li]);
    if (c.thrown && c.counter && c.plain_character) d = bonus(d, thrown_level[li]);
    if (c.counter && c.open_counter) d = bonus(d, 38.5f);
    if (d <= 0) d = 1;
  }
  // A set scale above 1.001 replaces the attacker's own, otherwise the lower of the two wins: 0.7
  // against 0.5 keeps 0.5. It is worked out before the early returns because the stored scale is
  // checked even for hits without decay.
  own_scale = c.set_scale > 1.001f ? c.set_scale : std::min(c.own_scale, c.set_scale);
  // This comes before the zero-value test, so a hit without decay keeps its damage even when its
  // attack value is 0.
  if (c.no_decay) return d;
  // Returning here also bypasses the final floor of one, so a zero attack value really gives zero.
  if (c.value == 0) return 0;
  if (d < 0) return d;
  const float s = own_scale;
  // Throws ignore the combo scale and take only the decay, once per earlier hit.
  if (c.thrown) {
    for (int i = 0; i < c.hits; ++i) d = times(d, c.decay);
  } else if (s > 1.001f) {
    d = times(d, s);
  } else if (s <= 0.999f) {
    for (int i = 0; i < c.hits; ++i) d = times(d, s);
  } else {
    // Near a scale of one, decay and scale are applied together with a single truncation per hit.
    // Splitting them into two truncating steps could lose a point.
    for (int i = 0; i < c.hits; ++i) d = static_cast<int32_t>(s * (static_cast<float>(d) * c.decay));
  }
  // The floor is a tenth of the attack value, not of the current damage, so it can also raise a
  // hit: with value 200 a damage of 1 comes out as 20.
  d = std::max(d, c.value / 10);
  return d <= 0 ? 1 : d;
}

TEST(HitDamage, BaseValuesOfThePart) {
  struct Case {
    const char* name;
    float rate;
    u32 protected_a, protected_b, flags_a, flags_b, armour;
    int32_t value, damage, basis;
  };
  // At rate 0.8 a value of 10 starts as 8. The half response makes it 4, the protected state makes
  // it 6, and flag 0x8000 with that same state gives 12. The armour breaker's 65535 needs both its
  // flag and the defender's armour bit.
  const Case cases[] = {
      {"damage level 0.8", 0.8f, 0, 0, 0, 0, 0, 10, 8, 15},
      {"half response", 0.8f, 3, 0, 0, 0, 0, 10, 4, 15},
      {"half response and a protected state", 0.8f, 0, 2, 0, 0, 0, 10, 6, 15},
      {"flags A 0x8000 keeps the full damage", 0.8f, 0, 2, 0x8000, 0, 0, 10, 12, 15},
      {"basis of 100 points", 1.0f, 0, 0, 0, 0, 0, 100, 100, 150},
      {"armour breaker", 1.0f, 0, 0, 0x2000000, 0, 0x200, 100, 65535, 0},
      {"armour breaker without armour", 1.0f, 0, 0, 0x2000000, 0, 0, 100, 100, 150},
      {"finisher basis", 1.0f, 0, 0, 0, 0x800000, 0, 100, 100, 1000},
  };
  for (const Case& c : cases) {
    Damage t;
    // Overwrites the first of the five rates the fixture stored.
    t.g.storef(symbols::sym_GameOptions + kOptionRates, c.rate);
    t.g.store(t.d + kProtectedA, c.protected_a);
    t.g.store(t.d + kProtectedB, c.protected_b);
    t.g.store(t.s + kFlagsA, c.flags_a);
    t.g.store(t.s + kFlagsB, c.flags_b);
    t.g.store(t.d + k564, c.armour);
    t.g.store(t.s + kValue, static_cast<u32>(c.value));
    t.base();
    EXPECT_EQ(t.word(kCtxDamage), c.damage) << c.name;
    EXPECT_EQ(t.word(kCtxBasis), c.basis) << c.name;
  }
}

// Compares the guest's chain with chain_model over 1152 cases. Damage, level and the three
// switches are fully crossed, while the remaining tables are stepped through by the running index
// at different paces.
TEST(HitDamage, ChainAgainstTheModel) {
  const int32_t damages[] = {1, 7, 10, 25, 100, 333};
  const int16_t mods[][2] = {{0, 0}, {20, -15}, {-100, 100}, {7, 3}};
  const int32_t uses[] = {0, 3, 25};
  const float powers[][2] = {{1.0f, 1.0f}, {1.1f, 0.9f}, {0.8f, 1.25f}};
  struct Decay {
    float set_scale, own_scale, decay;
    int32_t value;
  };
  const Decay decays[] = {{1.0f, 1.0f, 0.9f, 30},   {0.999f, 1.0f, 0.9f, 30}, {1.001f, 1.0f, 0.8f, 30},
                          {1.2f, 1.0f, 0.8f, 30},   {0.7f, 0.5f, 0.9f, 30},  {1.0f, 1.0f, 0.5f, 25},
                          {1.0f, 1.0f, 0.95f, 0},   {0.9f, 1.0f, 0.85f, 200}};
  const int32_t hits[] = {0, 1, 5, 40};
  // One guest serves every case, so the loop must rewrite each varying input, including those the
  // chain itself changes.
  Damage t;
  // The extra thrown counter bonus depends on the attacker's character data, so the model takes
  // that property from the guest instead of assuming it.
  const bool plain = t.g.call(symbols::sym_ProgCharHasFlag, {0, 0x40}) == 0;
  int checked = 0, i = 0;
  for (int32_t damage : damages)
    for (int32_t level : {0, 1, 2, -1})
      for (bool counter : {false, true})
        for (bool thrown : {false, true})
          for (bool open_counter : {false, true})
            for (int k = 0; k < 6; ++k, ++i) {
              // The running index i is not reset between outer loops, so the same k meets
              // different scales and decays. The very first case has damage 1 and value 30 and
              // expects 3, the tenth floor.
              const Decay& dc = decays[(i + k) % 8];
              const ChainCase c{damage, level, counter, thrown, open_counter, mods[i % 4][0], mods[i % 4][1],
                                uses[(i / 4) % 3], powers[(i / 3) % 3][0], powers[(i / 3) % 3][1], dc.set_scale,
                                dc.own_scale, dc.decay, dc.value, hits[(i / 2 + k) % 4], (i % 11) == 5, plain};
              t.g.store(t.s + kFlagsB, (thrown ? 0x2u : 0u) | (c.no_decay ? 0x400000u : 0u));
              t.g.store(t.s + kValue, static_cast<u32>(c.value));
              t.g.storef(t.s + kDecay, c.decay);
              t.g.storef(t.s + kComboScale, c.set_scale);
              // The chain stores the resulting scale back on the attacker, so the previous case's
              // result has to be replaced here.
              t.g.storef(t.a + kComboScaleA, c.own_scale);
              t.g.store(t.d + kHitsTaken, static_cast<u32>(c.hits));
              // The attacker's modifier sits at index 1 for throws and 0 for strikes. The other
              // slot is cleared next, or a value left by an earlier case would hide a wrong choice
              // of index.
              t.stat_mod(t.a, thrown ? 1 : 0, c.mod_a);
              t.stat_mod(t.a, thrown ? 0 : 1, 0);
              t.stat_mod(t.d, 3, c.mod_d);
              // The usage counter is a halfword in the upper half of its word, hence the address
              // two bytes lower and the shift: 3 uses are stored as 0x30000.
              t.g.store(t.a + kUsage - 2, static_cast<u32>(c.uses) << 16);
              t.g.storef(t.a + kPower, c.power_a);
              t.g.storef(t.d + kPower, c.power_d);
              // Damage and basis are both inputs and outputs of the chain and must be set again
              // before each call.
              t.put(kCtxDamage, c.damage);
              t.put(kCtxBasis, 150);
              t.put(kCtxLevel, c.level);
              t.put(kCtxCounter, counter ? 1 : 0);
              t.g.store(t.ctx + kCtxWord, open_counter ? 0x40000400u : 0x400u);
              // Read before the call, as the chain's critical draw advances the seed.
              const u32 seed = t.g.load(symbols::sym_GameMath + kSeed);
              t.chain();
              float own_scale = 0;
              const int32_t want = chain_model(c, own_scale);
              ASSERT_EQ(t.word(kCtxDamage), want)
                  << "damage " << damage << " level " << level << " counter " << counter << " thrown " << thrown
                  << " open " << open_counter << " mods " << c.mod_a << "/" << c.mod_d << " uses " << c.uses
                  << " powers " << c.power_a << "/" << c.power_d << " scales " << c.set_scale << "/" << c.own_scale
                  << " decay " << c.decay << " value " << c.value << " hits " << c.hits;
              EXPECT_EQ(t.g.real(t.a + kComboScaleA), own_scale);
              int32_t basis = 150;
              // The basis grows by one percent per earlier hit, truncated each time, whether or
              // not the damage decays. Five hits take 150 to 155.
              for (int h = 0; h < c.hits; ++h) basis = times(basis, 1.01f);
              EXPECT_EQ(t.word(kCtxBasis), basis);
              // The critical draw: one for every hit but throws (channel 14 gives no chance here).
              if (thrown) EXPECT_EQ(t.g.load(symbols::sym_GameMath + kSeed), seed);
              if (!thrown) EXPECT_NE(t.g.load(symbols::sym_GameMath + kSeed), seed);
              ++checked;
            }
  // Confirms that the nested loops reached every combination.
  EXPECT_EQ(checked, 6 * 4 * 2 * 2 * 2 * 6);
}

TEST(HitDamage, EdgeValuesOfTheChain) {
  {  // the tenth floor: a 25-point attack as the 40th hit with decay 0.5
    Damage t;
    t.g.store(t.s + kValue, 25);
    t.g.storef(t.s + kDecay, 0.5f);
    t.g.storef(t.s + kComboScale, 1.0f);
    // With 39 hits taken, halving runs 25, 12, 6, 3, 1, 0, so the expected 2 comes only from the
    // floor, 25 / 10.
    t.g.store(t.d + kHitsTaken, 39);
    t.put(kCtxDamage, 25);
    t.chain();
    EXPECT_EQ(t.word(kCtxDamage), 2);
  }
  {  // a basis of 150 as the third hit: trunc(trunc(150 x 1.01) x 1.01)
    Damage t;
    t.g.store(t.s + kValue, 100);
    t.g.storef(t.s + kComboScale, 1.0f);
    t.g.storef(t.s + kDecay, 1.0f);
    t.g.store(t.d + kHitsTaken, 2);
    t.put(kCtxBasis, 150);
    t.put(kCtxDamage, 100);
    t.chain();
    EXPECT_EQ(t.word(kCtxBasis), 152);
  }
  // Combo scales either side of one: 0.999 already scales alone, 1.0 and 1.001 take the decay,
  // above 1.001 one factor however long the combo.
  struct Scale {
    float scale;
    int32_t want;
  };
  // With three hits taken, 0.999 gives 999, 998, 997 and ignores the decay, while 0.9 gives 900,
  // 810, 729. At 1.001 the fixture's own scale of 1.0 is the lower one and is used.
  for (const Scale& c : {Scale{0.999f, 997}, Scale{1.0f, 729}, Scale{1.001f, 729}, Scale{1.002f, 1002}, Scale{1.5f, 1500}}) {
    Damage t;
    t.g.store(t.s + kValue, 1000);
    t.g.storef(t.s + kDecay, 0.9f);
    t.g.storef(t.s + kComboScale, c.scale);
    t.g.store(t.d + kHitsTaken, 3);
    t.put(kCtxDamage, 1000);
    t.chain();
    EXPECT_EQ(t.word(kCtxDamage), c.want) << c.scale;
  }
  {  // a zero attack value deals nothing
    Damage t;
    // The fixture left the attack value at zero, so the 40 must vanish rather than be lifted to
    // one.
    t.put(kCtxDamage, 40);
    t.chain();
    EXPECT_EQ(t.word(kCtxDamage), 0);
  }
}

// Checks when the chain turns a hit into a launch, seen in the context word and the attacker's
// launch angle. The expected 0x400 and angle 0 mean that nothing was changed.
TEST(HitDamage, FinisherAndFourPlayerLaunches) {
  struct Case {
    const char* name;
    u32 flags_b, attach, battle_flags;
    int32_t hits_taken;
    bool own_hitter;
    u32 word;
    int32_t angle;
  };
  const Case cases[] = {
      {"finisher on a combo", 0x800000, 0, 0, 2, true, 0x80000, 0x4000},
      {"finisher as a first hit with the launching attachment", 0x800000, 0x8, 0, 0, true, 0x40004, 0x8000},
      {"finisher as a first hit", 0x800000, 0, 0, 0, true, 0x400, 0},
      {"four players: another's combo", 0, 0, 0x80000000, 3, false, 0x80000, 0x5000},
      {"four players: its own combo", 0, 0, 0x80000000, 3, true, 0x400, 0},
      {"two players: another's combo", 0, 0, 0, 3, false, 0x400, 0},
  };
  for (const Case& c : cases) {
    Damage t;
    t.g.store(t.s + kValue, 10);
    t.g.storef(t.s + kComboScale, 1.0f);
    t.g.storef(t.s + kDecay, 1.0f);
    t.g.store(t.s + kFlagsB, c.flags_b);
    t.g.store(t.a + 24, c.attach);
    t.g.store(t.g.battle(0), c.battle_flags);
    t.g.store(t.d + kHitsTaken, static_cast<u32>(c.hits_taken));
    // The link names the fighter whose combo this is. Zero is simply not the attacker, which is
    // enough to count as another's combo in the four-player case.
    t.g.store(t.d + kHoldLink, c.own_hitter ? t.a : 0);
    t.g.store(t.ctx + kCtxWord, 0x400);
    t.put(kCtxDamage, 10);
    t.g.store(symbols::sym_GoalEventWord, 0);
    t.chain();
    EXPECT_EQ(t.g.load(t.ctx + kCtxWord), c.word) << c.name;
    EXPECT_EQ(t.g.sload(t.a + kLaunchAngle), c.angle) << c.name;
    EXPECT_EQ(t.g.load(symbols::sym_GoalEventWord), c.attach == 0x8 ? 7u : 0u) << c.name;
  }
}

// Follows damage through a running event, where a family's repeated use weakens it. Family 2 used
// once: 100 becomes 75, 75 / 4.9 truncates to 15, times 3 is 45, and its counter goes to 2.
TEST(HitDamage, EventHits) {
  struct Case {
    const char* name;
    int32_t kind, step, family, uses;
    int32_t damage, want, want_uses, darken;
  };
  const Case cases[] = {
      // 0.75 first, then trunc(d / (3.4 + 1.5 c)) x 3 for families 0-4, (3.6 + 1.55 c) for 5-9.
      {"kind 2 mid-event, family 2 used once", 2, 3, 2, 1, 100, 45, 2, 0},
      {"kind 1 mid-event, family 7 unused", 1, 3, 7, 0, 100, 60, 1, 0},
      {"no family", 1, 3, -1, 0, 100, 75, 0, 0},
      {"kind 2 finishing hit", 2, 5, 2, 1, 100, 90, 1, -999},
      {"not started", 2, 0, 2, 1, 100, 100, 1, 0},
  };
  for (const Case& c : cases) {
    Damage t;
    t.g.store(t.s + kValue, 100);
    t.g.storef(t.s + kComboScale, 1.0f);
    t.g.storef(t.s + kDecay, 1.0f);
    t.g.store(symbols::sym_GameEventBlock + kEvent, static_cast<u32>(c.kind));
    t.g.store(symbols::sym_GameEventBlock + kEvent + 24, static_cast<u32>(c.step));
    t.g.store(t.a + kLastFamily, static_cast<u32>(c.family));
    // Family -1 has no counter. Its index would wrap to the word just before the table, which is
    // kDarken, the field checked at the end.
    if (c.family >= 0) t.g.store(t.a + kFamilies + 4 * static_cast<u32>(c.family), static_cast<u32>(c.uses));
    t.put(kCtxDamage, c.damage);
    t.chain();
    EXPECT_EQ(t.word(kCtxDamage), c.want) << c.name;
    if (c.family >= 0) EXPECT_EQ(t.g.sload(t.a + kFamilies + 4 * static_cast<u32>(c.family)), c.want_uses) << c.name;
    EXPECT_EQ(t.g.sload(t.a + kDarken), c.darken) << c.name;
  }
}

// The cap leaves at least one point of life after damage taken and pending, and never goes below
// zero. With 90 taken and 5 pending out of 100 the most allowed is 4; with 60 and 50 it is 0.
TEST(HitDamage, OneLifeCap) {
  struct Case {
    const char* name;
    int32_t taken, pending, damage;
    u32 defender_flags, flags_a;
    int32_t event_kind;
    int32_t want;
  };
  const Case cases[] = {
      {"a guarded hit is capped", 99, 0, 30, 0x800, 0, 0, 0},
      {"a landed hit defeats", 99, 0, 30, 0x200, 0, 0, 30},
      {"flags A 0x40000 never defeats", 90, 0, 30, 0x200, 0x40000, 0, 9},
      {"flags A 0x1000000 never defeats", 90, 5, 30, 0x200, 0x1000000, 0, 4},
      {"during a clash", 50, 0, 60, 0x200, 0, 7, 49},
      {"not lethal: unchanged", 10, 0, 30, 0x800, 0, 0, 30},
      {"lethal pending damage leaves 0, not a heal", 60, 50, 30, 0x800, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Damage t;
    t.g.store(t.d + kMaxLife, 100);
    t.g.store(t.d + kDamage, static_cast<u32>(c.taken));
    t.g.store(t.d + kPendingDamage, static_cast<u32>(c.pending));
    t.g.store(t.s + kFlagsA, c.flags_a);
    t.g.store(symbols::sym_GameEventBlock + kEvent, static_cast<u32>(c.event_kind));
    t.put(kCtxDamage, c.damage);
    // The guard and landed states are passed through the context's copy of the defender's flags,
    // not through the fighter.
    t.put(kCtxDefenderFlags, static_cast<int32_t>(c.defender_flags));
    t.g.call(symbols::sym_BtlNonLethalCap, {t.ctx});
    EXPECT_EQ(t.word(kCtxDamage), c.want) << c.name;
  }
}

// Checks how mode, scenario and team decide whether a lethal hit may defeat. An expected 9 leaves
// one life of the remaining 10, and 30 means the rule lets the hit through unchanged.
TEST(HitDamage, ScenarioRules) {
  struct Case {
    const char* name;
    int32_t mode, sub, scenario, d_team;
    u32 a532, d548;
    int32_t a_char, d_char, a_boost, a_action;
    int32_t want;
  };
  // The defender has 10 life left; the hit deals 30.
  const Case cases[] = {
      {"mode 7/2 scenario 14 on team 1", 7, 2, 14, 1, 0, 0, 0, 0, 1, 0, 9},
      {"mode 7/2 scenario 14, held attacker", 7, 2, 14, 1, 0x8000, 0, 0, 0, 1, 0, 30},
      {"mode 7/2 scenario 12 on team 0", 7, 2, 12, 0, 0, 0, 0, 0, 1, 0, 30},
      {"mode 2/1 scenario 40 on team 0", 2, 1, 40, 0, 0, 0, 0, 0, 1, 0, 9},
      {"mode 2/1 scenario 38, thrown defender", 2, 1, 38, 0, 0, 0x8000000, 0, 0, 1, 0, 30},
      {"mode 2/1 scenario 12 on team 1", 2, 1, 12, 1, 0, 0, 0, 0, 1, 0, 9},
      {"mode 2/1 other scenario", 2, 1, 5, 1, 0, 0, 0, 0, 1, 0, 30},
      {"mode 2/2 team 0 is always capped", 2, 2, 13, 0, 0, 0, 0, 0, 1, 0, 9},
      {"mode 2/2 scenario 9, 28 on 4", 2, 2, 9, 1, 0, 0, 28, 4, 1, 0, 3},
      {"mode 2/2 scenario 9, others", 2, 2, 9, 1, 0, 0, 28, 5, 1, 0, 30},
      {"mode 2/2 scenario 7 without boost", 2, 2, 7, 1, 0, 0, 0, 0, 0, 0, 0},
      {"mode 2/2 scenario 7 in boost", 2, 2, 7, 1, 0, 0, 0, 0, 1, 0, 30},
      {"mode 2/2 scenario 3 in action 231", 2, 2, 3, 1, 0, 0, 0, 0, 1, 231, 30},
      {"mode 2/2 scenario 3 otherwise", 2, 2, 3, 1, 0, 0, 0, 0, 1, 230, 9},
      {"mode 2/2 scenario 0", 2, 2, 0, 1, 0, 0, 0, 0, 1, 0, 30},
      {"mode 2/2 another scenario", 2, 2, 21, 1, 0, 0, 0, 0, 1, 0, 9},
      {"mode 1", 1, 2, 3, 1, 0, 0, 0, 0, 1, 0, 30},
  };
  for (const Case& c : cases) {
    Damage t;
    t.g.store(t.g.battle(12), static_cast<u32>(c.mode));
    t.g.store(t.g.battle(16), static_cast<u32>(c.sub));
    t.g.store(t.g.battle(96), static_cast<u32>(c.scenario));
    t.g.store(t.d + kTeam, static_cast<u32>(c.d_team));
    t.g.store(t.a + k532, c.a532);
    t.g.store(t.d + k548, c.d548);
    t.g.store(t.a + kCharacterOf, static_cast<u32>(c.a_char));
    t.g.store(t.d + kCharacterOf, static_cast<u32>(c.d_char));
    // Boost is 1 in every row but one, so that only the scenario 7 row without it expects the
    // damage to drop to 0.
    t.g.store(t.a + kBoost, static_cast<u32>(c.a_boost));
    t.g.store(t.a + kAction, static_cast<u32>(c.a_action));
    t.g.store(t.d + kMaxLife, 100);
    t.g.store(t.d + kDamage, 90);
    // This rule takes the damage as an argument and returns the result, so the context plays no
    // part.
    EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_BtlModeDamageRule, {t.a, t.d, 30})), c.want) << c.name;
  }
}

}  // namespace
}  // namespace battle_test
