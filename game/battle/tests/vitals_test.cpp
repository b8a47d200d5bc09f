// The vitals: maximum life, the vitals step (regeneration, the applied change, defeat and
// revival), the gauge gains, steps and notices, and the score records.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Feeds damage, pending changes and gauge amounts into a fighter's words, runs the game's own step
// or score routine and reads the totals back. Damage counts upward, so life left is the maximum
// minus the damage, and a hit waits in the pending word until the vitals step applies it. Gauge
// gains wait in the same way for the gauge step. The score tests work on 24-byte team records
// inside the battle block and check that writes stay in their record and within its limits.
constexpr u32 kBaseSlot = 740, kSlotFlagsA = 16, kSlotValueA = 24, kSlotScaleD = 32;
constexpr u32 kDefeats = 11176, kKnockouts = 11180;

// A fighter of player 0 with one parameter set of base life `life`, set up by the vitals' own
// set-up; its opponent in team list 1.
struct Vitals {
  // Most tests here start from a base life of 1000, which the set-up turns into a maximum of 1500;
  // the damage figures below are chosen against that 1500.
  BattleGuest g;
  u32 f, other;
  explicit Vitals(int32_t life = 1000) {
    f = g.add(0, 0);
    other = g.add(1, 1);
    g.store(f + kPlayer, 0);
    g.store(other + kPlayer, 1);
    const u32 table = BattleGuest::kScratch;
    // The parameter set is 14 words with the base life first. The others are zeroed so that
    // nothing else in the set adds to the results.
    g.store(table, life);
    for (u32 w = 4; w < 56; w += 4) g.store(table + w, 0);
    g.call(symbols::sym_ChrVitalsInit, {f, table});
  }
  void step() { g.call(symbols::sym_BtlVitalsStep, {f}); }
  void add_gauge(float x) { g.call(symbols::sym_add_gauge_bits, {f, bits(x)}); }
};

struct MaxLifeCase {
  const char* name;
  u32 side_flags, battle_flags;
  float scale;
  int32_t want;
};

TEST(Vitals, MaximumLifeOfTagAndOtherBattlesAndAtLeastOne) {
  const MaxLifeCase cases[] = {
      {"a single fighter's side: 1.5 times", 0x1, 0, 1.0f, 1500},
      {"a tag pair's side: the base life", 0x4, 0, 1.0f, 1000},
      {"a four-player battle: 1.5 times", 0x4, 0x80000000u, 1.0f, 1500},
      {"the status scale truncated", 0x4, 0, 2.7f, 2000},
      {"a scale below 1 leaves one point", 0x4, 0, 0.5f, 1},
  };
  for (const MaxLifeCase& c : cases) {
    Vitals v;
    v.g.store(v.g.battle(4), c.side_flags);
    v.g.store(v.g.battle(0), c.battle_flags);
    v.g.storef(v.f + kBaseSlot + kSlotScaleD, c.scale);
    v.g.call(symbols::sym_ChrRecomputeMaxLife, {v.f});
    EXPECT_EQ(v.g.sload(v.f + kMaxLife), c.want) << c.name;
  }
}

TEST(Vitals, ARecomputedMaximumOfOneDoesNotDefeatAtTheFirstStep) {
  Vitals v;
  v.g.storef(v.f + kBaseSlot + kSlotScaleD, 0.5f);
  // Goes through the reset, which recomputes the maximum from the stored scale: 0.5 brings it down
  // to the least value of 1.
  v.g.call(symbols::sym_ChrVitalsReset, {v.f, 0});
  EXPECT_EQ(v.g.sload(v.f + kMaxLife), 1);
  EXPECT_EQ(v.g.call(symbols::sym_BtlIsDefeated, {v.f}), 0u) << "no damage is no defeat";
  // The step must not set the defeat bit 0x1000 either, although a single point is all the life
  // there is.
  v.step();
  EXPECT_EQ(v.g.load(v.f + kState) & 0x1000, 0u);
}

// A regeneration of -5 acts as damage over time. From 1498 it would reach 1503 but is cut to 1499,
// so it cannot defeat. A hit of 600 on 1000 passes the maximum, stops at 1500 and defeats, with no
// regeneration applied. The ordinary case adds up as 100 + 50 + 5 = 155.
TEST(Vitals, RegenerationIsCutToOneLifeAndSkippedAfterALethalHit) {
  struct Case {
    const char* name;
    int32_t damage, pending;
    int32_t want_damage;
    bool defeated;
  };
  const Case cases[] = {
      {"damage over time leaves one point", 1498, 0, 1499, false},
      {"a lethal hit is not regenerated", 1000, 600, 1500, true},
      {"an ordinary hit", 100, 50, 155, false},
  };
  for (const Case& c : cases) {
    Vitals v;
    v.g.store(v.g.battle(32), 0x2);
    v.g.storef(v.f + kBaseSlot + kSlotValueA, -5.0f);  // a negative regeneration
    v.g.store(v.f + kDamage, c.damage);
    v.g.store(v.f + kPending, c.pending);
    v.step();
    EXPECT_EQ(v.g.sload(v.f + kDamage), c.want_damage) << c.name;
    EXPECT_EQ((v.g.load(v.f + kState) & 0x1000) != 0, c.defeated) << c.name;
    // The step uses the pending change up, so a second step would not apply the same hit again.
    EXPECT_EQ(v.g.load(v.f + kPending), 0u) << c.name;
  }
}

// The defeat is counted for the loser in both cases, but a knockout is credited only through the
// hold link, which names the attacker. Without a link the opponent's count has to stay 0.
TEST(Vitals, DefeatCountsForTheLastAttackerOnlyWhenThereIsOne) {
  for (const bool attacker : {false, true}) {
    Vitals v;
    if (attacker) v.g.store(v.f + kHoldLink, v.other);
    v.g.store(v.f + kPending, 2000);
    v.step();
    EXPECT_EQ(v.g.load(v.f + kState) & 0x1000, 0x1000u);
    EXPECT_EQ(v.g.load(v.f + kDefeats), 1u);
    EXPECT_EQ(v.g.load(v.other + kKnockouts), attacker ? 1u : 0u);
    EXPECT_EQ(v.g.load(v.f + k564) & 0x20, 0x20u);
    // Bit 0x1 of side word +16 stops that side's timer. The side records are 64 bytes apart, so
    // the two words lie at 148 and 212, and one defeat must hold both.
    EXPECT_EQ(v.g.load(v.g.battle(132 + 16)) & 1, 1u) << "side 0's timer held";
    EXPECT_EQ(v.g.load(v.g.battle(196 + 16)) & 1, 1u) << "side 1's timer held";
    EXPECT_EQ(v.g.load(v.f + kVitalsFlags) & 2, 2u) << "low life";
  }
}

// With flag 0x1 in the status slot a lethal hit ends with the damage back at 0 and no defeat bit.
TEST(Vitals, StatusFlagOneRevivesAndLowLifeIsMarkedAtAFifth) {
  Vitals v;
  v.g.store(v.f + kBaseSlot + kSlotFlagsA, 0x1);
  v.g.store(v.f + kPending, 5000);
  v.step();
  EXPECT_EQ(v.g.load(v.f + kState) & 0x1000, 0u);
  EXPECT_EQ(v.g.sload(v.f + kDamage), 0);
  Vitals w;
  // A fifth of 1500 is 300, and the mark includes that value: 1199 damage leaves 301 and no mark,
  // one more point leaves 300 and sets it.
  w.g.store(w.f + kPending, 1199);
  w.step();
  EXPECT_EQ(w.g.load(w.f + kVitalsFlags) & 2, 0u) << "301 of 1500 left";
  w.g.store(w.f + kPending, 1);
  w.step();
  EXPECT_EQ(w.g.load(w.f + kVitalsFlags) & 2, 2u) << "300 of 1500 left";
  // The second step must show only its own hit of 1, not the 1200 of both steps together.
  EXPECT_EQ(w.g.sload(w.f + kComboDamage), 1) << "a free fighter's combo damage starts again every step";
}

TEST(Vitals, GaugeGainsTakeTheLifeBonusAndStayWithinThree) {
  Vitals v;
  // 1200 damage of 1500 leaves 300, where a gain of 0.1 is raised to 0.13.
  v.g.store(v.f + kDamage, 1200);  // 20% life left
  v.add_gauge(0.1f);
  EXPECT_NEAR(v.g.real(v.f + kPendingGauge), 0.13f, 1e-6f);
  v.g.store(v.f + kDamage, 0);
  // Two gains of 2 on top of the 0.13 would pass 4, so the waiting amount itself is limited to 3,
  // before the gauge sees it.
  v.add_gauge(2.0f);
  v.add_gauge(2.0f);
  EXPECT_FLOAT_EQ(v.g.real(v.f + kPendingGauge), 3.0f);
  v.g.storef(v.f + kGauge, 2.5f);
  // The step would take 2.5 + 3 to 5.5. The gauge stops at 3 and the whole waiting amount is
  // cleared, so the excess is lost and not kept for later.
  v.g.call(symbols::sym_BtlGaugeStep, {v.f});
  EXPECT_FLOAT_EQ(v.g.real(v.f + kGauge), 3.0f) << "the gauge stops at its maximum";
  EXPECT_EQ(v.g.real(v.f + kPendingGauge), 0.0f);
  // A member of the team in gauge mode refuses gains but not costs.
  v.g.store(v.f + k560, 0x8000);
  v.add_gauge(0.5f);
  EXPECT_EQ(v.g.real(v.f + kPendingGauge), 0.0f);
  v.add_gauge(-0.5f);
  EXPECT_FLOAT_EQ(v.g.real(v.f + kPendingGauge), -0.5f);
}

TEST(Vitals, GaugeNoticesAtOneAndAHalfAndThree) {
  Vitals v;
  v.g.store(v.g.battle(32), 0x1);
  const u32 armed = symbols::sym_GameGaugeNotices, threshold = symbols::sym_GameGaugeNotices + 4;
  // Sets the waiting amount to the difference, so that a single gauge step goes from one level to
  // the other.
  const auto step_to = [&](float from, float to) {
    v.g.storef(v.f + kGauge, from);
    v.g.storef(v.f + kPendingGauge, to - from);
    v.g.call(symbols::sym_BtlGaugeStep, {v.f});
  };
  // The jump passes both 1.5 and 3 in one step. Only the higher threshold is recorded, and the
  // notice is disarmed.
  step_to(1.4f, 3.0f);
  EXPECT_FLOAT_EQ(v.g.real(threshold), 3.0f) << "one notice for the jump";
  EXPECT_EQ(v.g.load(armed) & 0xFF, 0u);
  step_to(3.0f, 3.0f);
  EXPECT_EQ(v.g.load(armed) & 0xFF, 0u) << "within the band of the threshold";
  // A gauge of 2.0 is near neither threshold, which arms the notice again. Without that, the later
  // climb to 3 could not be told apart from staying there.
  step_to(1.6f, 2.0f);
  EXPECT_EQ(v.g.load(armed) & 0xFF, 1u) << "away from it the notice is armed again";
  step_to(2.0f, 3.0f);
  EXPECT_EQ(v.g.load(armed) & 0xFF, 0u) << "the second level's notice";
  // The reset must also forget the threshold, or a new round would start with the last one's
  // notice.
  v.g.call(symbols::sym_ChrVitalsReset, {v.f, 0});
  EXPECT_EQ(v.g.real(threshold), 0.0f);
}

// The share is a quarter of maximum minus damage, cut toward zero, and hits still pending do not
// lower it. With 200 damage and 599 pending it is still 800 / 4 = 200, and 200 + 599 + 200 = 999
// falls just short of 1000. With 650 pending the sum is 1050, so the share is withdrawn and
// pending returns to 650.
TEST(Vitals, ALifeStealTakesAQuarterOfTheLifeLeftUnlessItWouldDefeat) {
  constexpr u32 kComboHits = 11128, kComboDamageDealt = 11144, kDarkened = 11616;
  constexpr u32 kEventKind = 4, kEventFirstSlot = 12;  // of the event block
  struct Case {
    const char* name;
    u32 damage, pending;
    bool target_darkened, event, event_first_darkened;
    u32 result, pending_after, receiver_hits, receiver_damage;  // the receiver: the event's first or the target
  };
  const Case cases[] = {
      {"a quarter of 800 left", 200, 0, true, false, false, 1, 200, 1, 200},
      {"toward zero: 803 left gives 200", 197, 0, true, false, false, 1, 200, 1, 200},
      {"the target did not darken the screen", 200, 0, false, false, false, 0, 0, 0, 0},
      {"three left gives nothing", 997, 0, true, false, false, 0, 0, 0, 0},
      {"it would defeat: taken back", 200, 650, true, false, false, 0, 650, 0, 0},
      {"just short of defeat", 200, 599, true, false, false, 1, 799, 1, 200},
      {"the event's first fighter receives it", 200, 0, false, true, true, 1, 200, 1, 200},
      {"the event's first fighter did not darken", 200, 0, true, true, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    // Three fighters, so that the credit can be seen going to either of two opponents while the
    // other one is checked for silence.
    const u32 target = g.add(0, 1), first = g.add(1, 1), f = g.add(2, 0);
    g.store(f + kMaxLife, 1000);
    g.store(f + kDamage, c.damage);
    g.store(f + kPending, c.pending);
    g.store(f + kTarget, target);
    g.store(target + kDarkened, c.target_darkened ? 1 : 0);
    g.store(first + kDarkened, c.event_first_darkened ? 1 : 0);
    // The event names its first fighter by slot number, here slot 1. While it runs, that fighter's
    // darkening counts and the target's does not.
    if (c.event) {
      g.store(symbols::sym_GameEventBlock + kEventKind, 1);
      g.store(symbols::sym_GameEventBlock + kEventFirstSlot, 1);
    }
    EXPECT_EQ(g.call(symbols::sym_BtlLifeSteal, {f}), c.result) << c.name;
    EXPECT_EQ(g.load(f + kPending), c.pending_after) << c.name;
    const u32 receiver = c.event ? first : target, bystander = c.event ? target : first;
    // A successful steal counts as one combo hit for the receiver, with the stolen life as its
    // damage. A refused one must leave both words at 0.
    EXPECT_EQ(g.load(receiver + kComboHits), c.receiver_hits) << c.name;
    EXPECT_EQ(g.load(receiver + kComboDamageDealt), c.receiver_damage) << c.name;
    EXPECT_EQ(g.load(bystander + kComboHits), 0u) << c.name;
  }
  BattleGuest g;
  const u32 f = g.add(0, 0);
  g.store(f + kMaxLife, 1000);
  // The fighter has life to take, so the 0 comes from having nobody to receive it.
  EXPECT_EQ(g.call(symbols::sym_BtlLifeSteal, {f}), 0u) << "no target and no event";
  EXPECT_EQ(g.load(f + kPending), 0u);
  EXPECT_EQ(g.call(symbols::sym_BtlLifeSteal, {0}), 0u);
}

// The bonus depends on the ticks left until a limit set by the option. Option 1 reaches 0 at
// 57600, so at tick 600 there are 57000 left: (10 + 475) * 5700 + 30000 = 2794500. At the limit
// even the fixed 30000 is not paid. Option 3 gives nothing at any time tried here.
TEST(Score, TimeBonusAndFormulas) {
  BattleGuest g;
  struct Case {
    u32 option;
    int32_t t, want;
  };
  for (const Case& c : {Case{0, 0, 1455600}, Case{0, 28800, 0}, Case{1, 57600, 0}, Case{2, 100, 3171320},
                        Case{1, 600, (10 + 57000 / 120) * 57000 / 10 + 30000}, Case{3, 0, 0}}) {
    g.store(symbols::sym_GameOptions + 0x1A1C, c.option);
    EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ScoreTimeBonus, {static_cast<u32>(c.t)})), c.want)
        << "option " << c.option << " t " << c.t;
  }
  EXPECT_EQ(g.call(symbols::sym_ScoreFormulaA, {3, 4}), 34000u);
  EXPECT_EQ(g.call(symbols::sym_ScoreFormulaB, {7, 0}), 50000u);
  EXPECT_EQ(g.call(symbols::sym_ScoreFormulaB, {7, 2}), 5000u);
  EXPECT_EQ(g.call(symbols::sym_ScoreFormulaD, {5}), 1500u);
}

// All four records are compared after each operation, so a wrong team or a wrong word shows as a
// changed neighbour.
TEST(Score, RecordOperationsWriteTheirWordOfTheirTeamsRecordOnly) {
  constexpr u32 kScores = 276, kRecord = 24;
  struct Case {
    const char* name;
    u32 fn;
    std::vector<u32> args;
    u32 word;  // the word of team 2's record that changes
    u32 want;
  };
  const Case cases[] = {
      {"points set", symbols::sym_ScoreSetPoints, {2, 1234}, 0, 1234},
      {"points cleared", symbols::sym_ScoreClearPoints, {2}, 0, 0},
      {"a win", symbols::sym_ScoreAddWin, {2}, 4, 9},
      {"wins cleared", symbols::sym_ScoreClearWins, {2}, 4, 0},
      {"the tick count set", symbols::sym_ScoreSetValue, {2, 99}, 8, 99},
      {"the counter set", symbols::sym_ScoreSetCounter, {2, 41}, 12, 41},
      {"the counter cleared", symbols::sym_ScoreClearCounter, {2}, 12, 0},
      {"the counter bumped", symbols::sym_ScoreBumpCounter, {2}, 12, 11},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    // A record has six words, so the pattern repeats in each as 7 to 12. That makes a win turn 8
    // into 9 and a bump turn 10 into 11.
    const auto before = [](u32 w) { return 7 + w / 4 % 6; };  // team 2's wins hold 8, its counter 10
    for (u32 w = 0; w < 4 * kRecord; w += 4) g.store(g.battle(kScores + w), before(w));
    if (c.args.size() == 1) {
      g.call(c.fn, {c.args[0]});
      // Teams 4 and -1 lie just outside the four records on either side. Both calls must leave the
      // records as the valid call left them.
      g.call(c.fn, {4});
      g.call(c.fn, {static_cast<u32>(-1)});
    } else {
      g.call(c.fn, {c.args[0], c.args[1]});
      g.call(c.fn, {4, c.args[1]});
      g.call(c.fn, {static_cast<u32>(-1), c.args[1]});
    }
    for (u32 w = 0; w < 4 * kRecord; w += 4) {
      const u32 want = w == 2 * kRecord + c.word ? c.want : before(w);
      EXPECT_EQ(g.load(g.battle(kScores + w)), want) << c.name << ": word +" << w;
    }
  }
  BattleGuest g;
  EXPECT_EQ(g.call(symbols::sym_ScoreFormulaC, {3, 4}), 34000u);
}

// The whole combo pays, not only the hits after the first: two hits give 200 and seven give 700,
// while a single hit gives nothing. Bit 0x10 of +556 stops an unforced score but not this bonus,
// so three hits still pay 300.
TEST(Score, TheComboBonusIsAHundredAHitFromTwoHitsOnInScoreBattles) {
  constexpr u32 kComboHits = 11128, kTeam1Score = 276 + 24;
  struct Case {
    const char* name;
    u32 mode, hits, s556;
    u32 score;
  };
  const Case cases[] = {
      {"two hits", 4, 2, 0, 200},
      {"seven hits", 4, 7, 0, 700},
      {"one hit", 4, 1, 0, 0},
      {"forced past +556 0x10", 4, 3, 0x10, 300},
      {"not a score battle", 1, 5, 0, 0},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = g.add(0, 1);
    g.store(g.battle(12), c.mode);
    g.store(f + kComboHits, c.hits);
    g.store(f + k556, c.s556);
    g.call(symbols::sym_BtlComboBonus, {f});
    EXPECT_EQ(g.load(g.battle(kTeam1Score)), c.score) << c.name;
  }
}

// Points stay within 0 to 9999999: 9999990 + 100 stops at the top, and a large negative amount
// stops at 0 instead of wrapping.
TEST(Score, PointsAndWinsStayInRange) {
  BattleGuest g;
  const u32 f = g.add(0, 1);
  g.store(g.battle(12), 4);
  g.store(g.battle(276 + 24), 9999990);
  g.call(symbols::sym_BtlAddScore, {f, 100, 0, 0});
  EXPECT_EQ(g.load(g.battle(276 + 24)), 9999999u);
  g.call(symbols::sym_BtlAddScore, {f, static_cast<u32>(-20000000), 0, 0});
  EXPECT_EQ(g.load(g.battle(276 + 24)), 0u);
  g.store(f + k556, 0x10);
  g.call(symbols::sym_BtlAddScore, {f, 100, 0, 0});
  EXPECT_EQ(g.load(g.battle(276 + 24)), 0u) << "unforced, +556 0x10 holds the score";
  // The third argument forces the score past bit 0x10, which refused the same 100 just before.
  g.call(symbols::sym_BtlAddScore, {f, 100, 1, 0});
  EXPECT_EQ(g.load(g.battle(276 + 24)), 100u);
  // Wins have their own limit of 9999, and one more win leaves the count there.
  g.store(g.battle(276 + 4), 9999);
  g.call(symbols::sym_ScoreAddWin, {0});
  EXPECT_EQ(g.load(g.battle(276 + 4)), 9999u);
}

}  // namespace
}  // namespace battle_test
