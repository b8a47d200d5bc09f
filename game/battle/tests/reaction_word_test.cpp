// The reaction word: strength, height and flag bits, the ground and air kinds, counters by
// state, timing and counter mode (with its draw), the counter-hit rule, the cursed flight and
// the front flip.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Attack set offsets.
constexpr u32 kAltTime = 224;
constexpr u32 kProtected = 11256;
// The low six bits hold two one-hot fields: strength in 0x1, 0x2, 0x4 and height in 0x8, 0x10,
// 0x20. Zero fields therefore give 0x1 | 0x8.
constexpr u32 kWeakLow = 0x9;  // strength 0, height 0: the attack set's zero fields

// Attacker 0, defender 1, the attack set at kScratch.
struct Word {
  BattleGuest g;
  u32 a, d, s = BattleGuest::kScratch;
  Word() {
    a = g.add(0, 0);
    d = g.add(1, 1);
    // The set's 804 bytes are zeroed, so a test states only the fields it cares about and the rest
    // read as 0.
    for (u32 i = 0; i < 804; i += 4) g.store(s + i, 0);
    counter_rule(1);
  }
  // The rule is the second byte of the event block. The store replaces the whole word, which
  // clears the three bytes beside it.
  void counter_rule(u32 on) { g.store(symbols::sym_GameEventBlock, on << 8); }
  // Building also writes into the attack set in some cases (air counters, the cursed flight,
  // action 296), so a second build on the same Word can start from changed fields.
  u32 build(u32 front = 0) { return g.call(symbols::sym_BtlBuildReactionWord, {a, s, d, front, 0}); }
  void set(u32 field, u32 value) { g.store(s + field, value); }
  // The three candidate reactions in the order ground, counter, air. Tests give them different
  // values where they need to see which one the builder took.
  void reactions(int32_t ground, int32_t counter, int32_t air) {
    set(kGround, static_cast<u32>(ground));
    set(kCounterKind, static_cast<u32>(counter));
    set(kAir, static_cast<u32>(air));
  }
};

TEST(ReactionWord, StrengthHeightAndFlagBits) {
  struct Case {
    int32_t strength, height;
    u32 flags_a, flags_b, want;
  };
  // Values outside 0 to 2 fall back by field: strength 3 gives the 0x4 of strength 2 and 7 gives
  // the 0x2 of strength 1, while heights 5 and -1 both give the 0x8 of height 0.
  const Case cases[] = {
      {0, 0, 0, 0, 0x9},
      {1, 1, 0, 0, 0x12},
      {2, 2, 0, 0, 0x24},
      {3, 5, 0, 0, 0xC},
      {7, -1, 0, 0, 0xA},
      {0, 0, 0x2000 | 0x1000 | 0x2 | 0x200, 0, kWeakLow | 0x200000 | 0x400000 | 0x1000000 | 0x2000000},
      {0, 0, 0x8000, 0, kWeakLow | 0x800000},
      {0, 0, 0x80000000, 0, kWeakLow | 0x80000000},
      {0, 0, 0, 0x1 | 0x2 | 0x4, kWeakLow | 0x4000000 | 0x8000000 | 0x40},
  };
  for (const Case& c : cases) {
    Word t;
    t.set(kStrength, static_cast<u32>(c.strength));
    t.set(kHeight, static_cast<u32>(c.height));
    t.set(kFlagsA, c.flags_a);
    t.set(kFlagsB, c.flags_b);
    EXPECT_EQ(t.build(), c.want) << "strength " << c.strength << " height " << c.height << " flags " << c.flags_a;
  }
  Word t;
  struct Level {
    u32 word;
    int32_t level;
  };
  // The level is read back from the low three bits. 0x8 has no strength bit and 0x6 has two, and
  // both give -1 instead of a guess.
  for (const Level& l : {Level{0x24, 2}, Level{0x12, 1}, Level{0x9, 0}, Level{0x8, -1}, Level{0x6, -1}})
    EXPECT_EQ(static_cast<int32_t>(t.g.call(symbols::sym_BtlStrengthLevel, {l.word})), l.level) << l.word;
}

TEST(ReactionWord, GroundKindsByColumn) {
  // Columns: A standing, B down after a kind 3 or 4, C dizzy; lying gives 0x100000 for any k but 1.
  struct Column {
    const char* name;
    u32 s532, s548;
  };
  const Column columns[] = {{"A", 0, 0}, {"B", 0x100000, kKind3}, {"C", 0x8000000, 0}, {"lying", 0x400000, 0}};
  struct Case {
    int32_t k;
    u32 want[4];
  };
  // Each row gives the result for columns A, B, C and lying. Kinds 2, 3 and 4 turn into kind 8 on
  // a fighter who is down or dizzy, while 5, 7 and 10 stay themselves. Values such as 11 and -1
  // set no kind bit.
  const Case cases[] = {
      {0, {0, kKind8, 0, 0x100000}},          {1, {0x100, 0x100, 0x100, 0x100}},
      {2, {kKind2, kKind8, kKind8, 0x100000}}, {3, {kKind3, kKind8, kKind8, 0x100000}},
      {4, {kKind4, kKind8, kKind8, 0x100000}}, {5, {kKind5, kKind5, kKind5, 0x100000}},
      {7, {kKind7, kKind7, kKind7, 0x100000}}, {10, {kKind10, kKind10, kKind10, 0x100000}},
      {11, {0, 0, 0, 0x100000}},               {-1, {0, 0, 0, 0x100000}},
  };
  for (const Case& c : cases)
    for (int col = 0; col < 4; ++col) {
      Word t;
      t.g.store(t.d + k532, columns[col].s532);
      t.g.store(t.d + k548, columns[col].s548);
      // Counter and air are 6, a kind that no row expects, so reading the wrong field fails the
      // comparison.
      t.reactions(c.k, 6, 6);
      // The strength and height bits are masked off because the zero fields put 0x9 in every word
      // here.
      EXPECT_EQ(t.build() & ~kWeakLow, c.want[col]) << "k " << c.k << " column " << columns[col].name;
    }
  Word t;  // column B needs both the down state and a previous kind 3 or 4
  t.g.store(t.d + k532, 0x100000);
  t.reactions(2, 2, 2);
  EXPECT_EQ(t.build() & ~kWeakLow, kKind2);
}

TEST(ReactionWord, AirKinds) {
  struct Case {
    int32_t k;
    u32 want, want_after_kind7;
  };
  // Kind 7 becomes kind 6 when the previous reaction was already a kind 7. The kinds 0, 5 and 8
  // all end as kind 8.
  const Case cases[] = {{1, 0x100, 0x100},       {6, kKind6, kKind6},    {7, kKind7, kKind6}, {9, kKind9, kKind9},
                        {10, kKind10, kKind10}, {0, kKind8, kKind8},    {5, kKind8, kKind8}, {8, kKind8, kKind8}};
  struct Air {
    u32 s532, s540;
  };
  // Three separate ways of being airborne, one bit in the word at 540 and two in the word at 532;
  // each alone has to select the air reaction.
  for (const Air air : {Air{0, 0x4}, Air{0x8, 0}, Air{0x10, 0}})
    for (const Case& c : cases)
      for (u32 before : {0u, kKind7}) {
        Word t;
        t.g.store(t.d + k532, air.s532);
        t.g.store(t.d + k540, air.s540);
        t.g.store(t.d + k548, before);
        // Ground and counter are 2, so a defender wrongly taken as standing would give kKind2,
        // which is not in the table.
        t.reactions(2, 2, c.k);
        EXPECT_EQ(t.build() & ~kWeakLow, before ? c.want_after_kind7 : c.want) << "k " << c.k << " after " << before;
      }
}

TEST(ReactionWord, CountersByTheDefendersState) {
  struct Case {
    const char* name;
    u32 s532;
    int32_t action, protected_a, protected_b, reactions;
    u32 flags_a, want;
  };
  // 0x2000 alone is no counter; it needs a second state bit or, as the next test shows, a timing
  // record. The first protection gives way to flags A 0x8000 or to a fourth reaction, while the
  // second still holds at four.
  const Case cases[] = {
      {"attacking in a counter state", 0x2000 | 0x4000, 0, 0, 0, 0, 0, 0x400},
      {"attacking, state 0x1000000", 0x2000 | 0x1000000, 0, 0, 0, 0, 0, 0x400},
      {"recovering open", 0x2000 | 0x400 | 0x80, 0, 0, 0, 0, 0, 0x40000400},
      {"recovering without a timing record", 0x2000 | 0x400, 0, 0, 0, 0, 0, 0},
      {"attacking without a timing record", 0x2000, 0, 0, 0, 0, 0, 0},
      {"action 57", 0, 57, 0, 0, 0, 0, 0x400},
      {"action 57 while attacking does not count", 0x2000, 57, 0, 0, 0, 0, 0},
      {"action 56", 0, 56, 0, 0, 0, 0, 0},
      {"protected", 0x2000 | 0x4000, 0, 3, 0, 0, 0, 0},
      {"protected against flags A 0x8000", 0x2000 | 0x4000, 0, 3, 0, 0, 0x8000, 0x400},
      {"protected, four reactions", 0x2000 | 0x4000, 0, 3, 0, 4, 0, 0x400},
      {"second protection, four reactions", 0x2000 | 0x4000, 0, 0, 2, 4, 0, 0},
      {"protected, three reactions", 0x2000 | 0x4000, 0, 3, 0, 3, 0, 0},
  };
  for (const Case& c : cases) {
    Word t;
    t.g.store(t.d + k532, c.s532);
    t.g.store(t.d + kAction, static_cast<u32>(c.action));
    t.g.store(t.d + kProtected, static_cast<u32>(c.protected_a));
    t.g.store(t.d + kProtectedB, static_cast<u32>(c.protected_b));
    t.g.store(t.d + kReactionCount, static_cast<u32>(c.reactions));
    t.set(kFlagsA, c.flags_a);
    // The mask keeps the counter bit 0x400 and 0x40000000, which is expected only in the
    // recovering case.
    EXPECT_EQ(t.build() & 0x40000400, c.want) << c.name;
  }
}

TEST(ReactionWord, CountersByTheAttackTiming) {
  // The defender's action record names a timing record whose active time is 1 s (60 frames):
  // a hit more than 5 frames before it counters.
  struct Case {
    float frames;
    bool counter;
  };
  // The border lies at 60 - 5 = 55 frames: 54 still counters and 55 does not.
  for (const Case& c : {Case{10, true}, Case{54, true}, Case{55, false}, Case{70, false}}) {
    Word t;
    // The records lie 0x1000 past the start of the scratch area, clear of the 804-byte attack set
    // that begins there.
    const u32 record = BattleGuest::kScratch + 0x1000, timing = record + 0x100;
    // The builder follows two pointers: fighter to action record, then the record's word 24 to the
    // timing record, whose float at 12 is the active time in seconds.
    t.g.store(record + 24, timing);
    t.g.storef(timing + 12, 1.0f);
    t.g.store(t.d + kSideRecord, record);
    t.g.store(t.d + k532, 0x2000);
    // The action time is stored in seconds, so the case's frames are divided by 60.
    t.g.storef(t.d + kActionTime, c.frames / 60.0f);
    EXPECT_EQ((t.build() & 0x400) != 0, c.counter) << c.frames;
  }
}

TEST(ReactionWord, ForcedCountersDrawOnlyInModeTwoOnTheStandingDefender) {
  for (u32 seed : {1u, 77u, 123456u, 0xDEADBEEFu, 42u, 9u}) {
    Word t;
    t.g.store(symbols::sym_GameMath + kSeed, seed);
    // The expected result comes from the guest's own generator. The draw is made once here to
    // learn its value and the seed after it, then the seed is put back so that the build draws the
    // same number.
    const int32_t draw = static_cast<int32_t>(t.g.call(symbols::sym_game_rand_range, {0, 100}));
    const u32 after = t.g.load(symbols::sym_GameMath + kSeed);
    t.g.store(symbols::sym_GameMath + kSeed, seed);
    t.g.store(t.d + kCounterMode, 2);
    // A draw of 50 or more counters, so 49 is still a plain hit.
    EXPECT_EQ((t.build() & 0x400) != 0, draw >= 50) << seed;
    EXPECT_EQ(t.g.load(symbols::sym_GameMath + kSeed), after) << "one draw";
    // The seed is not put back before this second build: it must still equal the value after one
    // draw, which shows that the downed case leaves the generator alone.
    t.g.store(t.d + k532, 0x100000);
    EXPECT_EQ(t.build() & 0x400, 0u);
    EXPECT_EQ(t.g.load(symbols::sym_GameMath + kSeed), after) << "no draw for a downed defender";
  }
  struct Case {
    int32_t mode;
    u32 s532;
    bool counter;
  };
  // Mode 3 counters even a downed defender, mode 1 only a standing one, and mode 0 neither. None
  // of them may move the seed, or later random results would shift.
  for (const Case& c : {Case{3, 0x100000, true}, Case{1, 0, true}, Case{1, 0x100000, false}, Case{0, 0, false}}) {
    Word t;
    t.g.store(t.d + kCounterMode, static_cast<u32>(c.mode));
    t.g.store(t.d + k532, c.s532);
    const u32 seed = t.g.load(symbols::sym_GameMath + kSeed);
    EXPECT_EQ((t.build() & 0x400) != 0, c.counter) << "mode " << c.mode;
    EXPECT_EQ(t.g.load(symbols::sym_GameMath + kSeed), seed) << "mode " << c.mode;
  }
}

TEST(ReactionWord, CounterHitRule) {
  Word t;
  t.g.store(t.d + kCounterMode, 3);
  t.reactions(2, 5, 6);
  // 0xFF800 keeps bits 11 to 19, the reaction kinds from kind 2 at 0x800 up to kind 10 at 0x80000.
  // Kind 5 can only come from the counter field, as ground is 2 and air is 6.
  EXPECT_EQ(t.build() & 0xFF800, kKind5) << "a ground counter takes +64";
  // The defender is still in counter mode 3; only the choice of field changes, back to the ground
  // kind.
  t.counter_rule(0);
  EXPECT_EQ(t.build() & 0xFF800, kKind2) << "without the rule +60";
  t.counter_rule(1);
  t.g.store(t.d + k540, 0x4);
  // A launch of 0.5 is stored first so that the fixed values replacing it can be told from it.
  t.g.storef(t.s + kLaunch, 0.5f);
  EXPECT_EQ(t.build() & 0x3FF800, kKind7 | 0x200000u) << "an air counter is a kind-7 launch";
  EXPECT_EQ(t.g.real(t.s + kLaunch), 0.2302f);
  EXPECT_EQ(t.g.real(t.s + kLaunch + 4), 0.0392f);
  EXPECT_EQ(t.g.real(t.s + kTrajectory + 16), 99999.0f);
  EXPECT_EQ(t.g.real(t.s + kAltTime), 99999.0f);
  t.set(kAir, 7);
  // The build before overwrote the launch in the attack set, so both values are stored again
  // before testing that an air kind of 7 leaves them alone.
  t.g.storef(t.s + kLaunch, 0.5f);
  t.g.storef(t.s + kLaunch + 4, 0.25f);
  EXPECT_EQ(t.build() & 0x3FF800, kKind7 | 0x200000u);
  EXPECT_EQ(t.g.real(t.s + kLaunch), 0.5f) << "kind 7 keeps its own launch";
  EXPECT_EQ(t.g.real(t.s + kLaunch + 4), 0.25f);
}

TEST(ReactionWord, HighLaunchActionCursedDefenderAndFrontFlip) {
  {
    Word t;
    // The attacker's action alone overrides the reactions: all three are 2, yet kind 9 results,
    // and the angle and the air kind are written back to the set.
    t.g.store(t.a + kAction, 296);
    t.reactions(2, 2, 2);
    EXPECT_EQ(t.build() & 0xFF800, kKind9);
    EXPECT_EQ(t.g.load(t.s + kAngle), 0x6000u);
    EXPECT_EQ(t.g.load(t.s + kAir), 9u);
  }
  {
    Word t;
    t.g.store(t.d + kTimedFlags + 8, 0x40000000);  // timed state entry 1
    // With 2 in all three fields, kind 10 can come only from the timed state. The fixed flight is
    // then stored over the set's own trajectory.
    t.reactions(2, 2, 2);
    EXPECT_EQ(t.build() & 0xFF800, kKind10);
    EXPECT_EQ(t.g.load(t.s + kCounterKind), 10u);
    EXPECT_EQ(t.g.load(t.s + kTrajectory), 4u);
    EXPECT_EQ(t.g.load(t.s + kTrajectory + 4), 0u);
    EXPECT_EQ(t.g.real(t.s + kTrajectory + 8), 2.0f);
    EXPECT_EQ(t.g.real(t.s + kTrajectory + 12), 0.26f);
    EXPECT_EQ(t.g.real(t.s + kTrajectory + 16), 25.0f);
  }
  struct Case {
    int32_t k;
    u32 front, want;
  };
  // With front set, kinds 3 and 4 change places: 3 becomes 4 and 4 becomes 3. Kind 2 is untouched
  // by it, and without it 3 stays 3.
  for (const Case& c : {Case{3, 1, kKind4}, Case{4, 1, kKind3}, Case{3, 0, kKind3}, Case{2, 1, kKind2}}) {
    Word t;
    t.reactions(c.k, 2, 2);
    EXPECT_EQ(t.build(c.front) & 0xFF800, c.want) << "k " << c.k << " front " << c.front;
  }
}

}  // namespace
}  // namespace battle_test
