// The round's clock and end, the ended round's score, the match's decision and the carried
// damage and gauge, on a field of test-set fighters.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Both are bits of a fighter's kState word. The round flags use 0x1000 too, for a win by side 0,
// so the same number means different things in the two words.
constexpr u32 kKnockedOut = 0x1000, kCompanion = 0x8;
// These two belong to the round flags, above the winner bits, which run upwards from 0x1000 by
// side or player number: side 1 is 0x2000, player 2 is 0x4000.
constexpr u32 kDraw = 0x10000, kUntouchedBit = 0x40000;

// Side records are 64 bytes apart. The result is an offset into the battle block, so it still has
// to go through g.battle() before a load or store.
u32 side_offset(u32 s, u32 offset) { return kSides + 64 * s + offset; }

// Fighters i on teams, players i, life 1000 with the damages given.
void field(BattleGuest& g, const std::vector<std::pair<u32, int32_t>>& team_damage) {
  // The list position serves as both fighter slot and player number; only the team comes from the
  // pair. Two fighters may therefore share a team and still be separate players.
  u32 i = 0;
  for (const auto& [team, damage] : team_damage) {
    const u32 f = g.add(i, team);
    g.store(f + kPlayer, i);
    g.store(f + kMaxLife, 1000);
    // Damage alone does not mark a knock-out here. A test that wants a fighter out must also set
    // the state bit, even at 1000 of 1000.
    g.store(f + kDamage, static_cast<u32>(damage));
    ++i;
  }
}

// `ended` is the expected return value and `flags` the expected round flags afterwards.
// `knocked_out` holds fighter indices, not teams.
struct RoundEndCase {
  const char* name;
  bool four_players, time_out;
  std::vector<std::pair<u32, int32_t>> fighters;
  std::vector<u32> knocked_out;
  u32 ended, flags;
};

TEST(RoundOutcome, TheRoundEndsByKnockOutOrTimeOut) {
  // A time-out compares life left in percent: damages 400 and 300 leave 60 and 70, so side 1 wins
  // with 0x2000. With four players the same idea picks a player: damages 600, 100 and 300 leave
  // 40, 90 and 70, so player 2 wins with 0x1000 << 2 = 0x4000. The time-out rows expect no
  // untouched bit, even at full life.
  const RoundEndCase cases[] = {
      {"both standing", false, false, {{0, 0}, {1, 0}}, {}, 0, 0},
      {"side 1 out, side 0 untouched", false, false, {{0, 0}, {1, 1000}}, {1}, 1, 0x1000 | kUntouchedBit},
      {"side 0 out; the winner took damage", false, false, {{0, 1000}, {1, 5}}, {0}, 1, 0x2000},
      {"both out: a draw, side 0 tested for untouched", false, false, {{0, 1000}, {1, 1000}}, {0, 1}, 1,
       kDraw | kUntouchedBit},
      {"time-out at full life goes to side 0", false, true, {{0, 0}, {1, 0}}, {}, 1, kTimeOut | 0x1000},
      {"time-out to the side with more life", false, true, {{0, 400}, {1, 300}}, {}, 1, kTimeOut | 0x2000},
      // Side 0: 99.9 % twice gives 99 + 99; side 1: 100 % and 99 % give 199 (unrounded sums 199.8 and 199).
      {"time-out sums truncate per fighter", false, true, {{0, 1}, {0, 1}, {1, 0}, {1, 10}}, {}, 1,
       kTimeOut | 0x2000},
      {"time-out: a fighter past its maximum counts 0", false, true, {{0, 1200}, {1, 990}}, {}, 1,
       kTimeOut | 0x2000},
      {"four players, one side left", true, false, {{0, 0}, {1, 900}, {2, 900}, {3, 900}}, {1, 2, 3}, 1,
       0x1000 | kUntouchedBit},
      {"four players, player 0 out: the most life left wins", true, false, {{0, 1000}, {1, 600}, {2, 100}, {3, 300}},
       {0}, 1, 0x4000},
      {"four players, player 0 standing: on", true, false, {{0, 100}, {1, 600}, {2, 0}, {3, 300}}, {1}, 0, 0},
      {"four players all out: a draw", true, false, {{0, 1000}, {1, 1000}, {2, 1000}, {3, 1000}}, {0, 1, 2, 3}, 1,
       kDraw | kUntouchedBit},
  };
  for (const RoundEndCase& c : cases) {
    // A new guest for each case, because the check writes its verdict into the round flags and a
    // leftover winner bit would spoil the next comparison.
    BattleGuest g;
    g.store(g.battle(kMode), 6);
    g.store(g.battle(kBattleFlags), c.four_players ? kFourPlayers : 0);
    // The time-out is handed to the check as a flag already set. The clock itself plays no part in
    // this test, so kTimeLeft is left alone.
    g.store(g.battle(kRoundFlags), c.time_out ? kTimeOut : 0);
    field(g, c.fighters);
    for (const u32 i : c.knocked_out) g.store(BattleGuest::fighter(i) + kState, kKnockedOut);
    EXPECT_EQ(g.call(symbols::sym_BtlCheckRoundEnd, {}), c.ended) << c.name;
    // The time-out bit is an input that has to survive the call, so it is added for every
    // timed-out case whether or not the row names it.
    EXPECT_EQ(g.load(g.battle(kRoundFlags)), c.flags | (c.time_out ? kTimeOut : 0)) << c.name;
  }
}

TEST(RoundOutcome, TheClockRunsDownAndTheTimeOutWaitsForHitStop) {
  BattleGuest g;
  g.store(g.battle(kMode), 6);
  field(g, {{0, 100}, {1, 200}});
  // Three ticks of time: the calls below take it 3, 2, 1, 0, and a fourth call ends the round.
  g.store(g.battle(kTimeLeft), 3);
  EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {0}), 0u);
  EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {0}), 0u);
  EXPECT_EQ(g.sload(g.battle(kTimeLeft)), 1);
  // One fighter in hit-stop is enough to hold the time-out, although fighter 0 is free. The clock
  // still reaches 0 on this tick; only the flag and the end of the round wait.
  g.store(BattleGuest::fighter(1) + kHitStop, 2);
  EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {0}), 0u) << "the clock is out, hit-stop holds the time-out";
  EXPECT_EQ(g.sload(g.battle(kTimeLeft)), 0);
  EXPECT_EQ(g.load(g.battle(kRoundFlags)) & kTimeOut, 0u);
  g.store(BattleGuest::fighter(1) + kHitStop, 0);
  EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {0}), 1u);
  // Damages 100 and 200 leave 90 and 80 percent, so the winner bit is side 0's.
  EXPECT_EQ(g.load(g.battle(kRoundFlags)), kTimeOut | 0x1000u) << "side 0 kept more life";
  EXPECT_EQ(g.sload(g.battle(kTimeLeft)), 0) << "clamped at 0";
  // The held tick counts as well: two plain ticks, one held and one that ends the round make 4.
  EXPECT_EQ(g.load(g.battle(kRoundTicks)), 4u);
  // Score records are 24 bytes apart with the tick count at +8. All four advance, though only two
  // fighters are on the field.
  for (u32 p = 0; p < 4; ++p) EXPECT_EQ(g.load(g.battle(kScores + 24 * p + 8)), 4u) << "tick count " << p;
  // The time-out flag is still set at this point, yet k = 1 returns 0 and the tick count below
  // stays at 4, so this call neither tests for the end nor moves the clock.
  EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {1}), 0u) << "k = 1 only ends camera events";
  EXPECT_EQ(g.load(g.battle(kRoundTicks)), 4u);

  BattleGuest endless;
  field(endless, {{0, 0}, {1, 0}});
  // Read as a signed number this is -1. Three ticks must leave it there: counting down to -2, or
  // clamping to 0, would turn an endless round into a timed one.
  endless.store(endless.battle(kTimeLeft), 0xFFFFFFFFu);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(endless.call(symbols::sym_BtlRoundTick, {0}), 0u);
  EXPECT_EQ(endless.sload(endless.battle(kTimeLeft)), -1) << "no limit";
}

TEST(RoundOutcome, AKnockOutEndsTheRoundTheTickAfterIt) {
  BattleGuest g;
  g.store(g.battle(kMode), 6);
  field(g, {{0, 0}, {1, 0}});
  // With no time limit, the knock-out is the one thing left that can end this round.
  g.store(g.battle(kTimeLeft), 0xFFFFFFFFu);
  EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {0}), 0u);
  // The knock-out is put in between two ticks. The first call sees both standing and returns 0,
  // the next one finds the state bit and returns 1.
  g.store(BattleGuest::fighter(1) + kState, kKnockedOut);
  g.store(BattleGuest::fighter(1) + kDamage, 1000);
  EXPECT_EQ(g.call(symbols::sym_BtlRoundTick, {0}), 1u);
}

// Two rounds to win: side 0 wins twice by knock-out, the records and rounds follow.
TEST(RoundOutcome, TwoWonRoundsDecideTheMatch) {
  BattleGuest g;
  g.store(g.battle(kMode), 6);
  g.store(g.battle(kRoundsToWin), 2);
  // Side 0 keeps 750 of 1000, which is the 75 percent added to its record in each round it wins.
  field(g, {{0, 250}, {1, 1000}});
  // Bytes +260 .. +387 are not side records: scoring must leave them.
  for (u32 w = 260; w < 276; w += 4) g.store(g.battle(w), 0x5A5A5A5Au);
  // This is kScores + 32, the word that the clock test reads as tick count 1 (24 * 1 + 8). Scoring
  // a round must not write over it.
  g.store(g.battle(kScores + 16 * 1 + 16), 0x5A5A5A5Au);
  for (u32 round = 1; round <= 2; ++round) {
    // The flags are written afresh for each round, since deciding the match with argument 1
    // rewrites them.
    g.store(g.battle(kRoundFlags), 0x1000u | (round == 1 ? 0x80u : 0u));
    g.store(g.battle(kRoundTicks), 100 * round);
    // Argument 0 adds the round to the records, and arguments 2 and 1 then report whether a side
    // has enough. Scoring has to come first: in round 2 the count must have reached 2 before
    // either answer can be 1.
    g.call(symbols::sym_BtlRoundResult, {0});
    EXPECT_EQ(g.load(BattleGuest::fighter(0) + kRoundsWon), round);
    EXPECT_EQ(g.load(BattleGuest::fighter(1) + kRoundsWon), 0u);
    EXPECT_EQ(g.call(symbols::sym_BtlRoundResult, {2}), round == 2 ? 1u : 0u);
    EXPECT_EQ(g.call(symbols::sym_BtlRoundResult, {1}), round == 2 ? 1u : 0u) << "round " << round;
  }
  EXPECT_EQ(g.load(g.battle(kWord64)), 1u) << "one round without a match winner";
  EXPECT_EQ(g.load(g.battle(kRoundFlags)), 0x1000u) << "only the match winner";
  EXPECT_EQ(g.load(g.battle(side_offset(0, 36))), 150u) << "75 % twice";
  // Ticks add up over both rounds, 100 + 200, and go to the loser's record as well as the
  // winner's.
  EXPECT_EQ(g.load(g.battle(side_offset(0, 40))), 300u);
  EXPECT_EQ(g.load(g.battle(side_offset(1, 40))), 300u);
  EXPECT_EQ(g.load(g.battle(side_offset(0, 52))), 2u);
  EXPECT_EQ(g.load(g.battle(side_offset(0, 60))), 2u) << "won before the clock ran out";
  EXPECT_EQ(g.load(g.battle(side_offset(1, 52))), 0u);
  for (u32 w = 260; w < 276; w += 4) EXPECT_EQ(g.load(g.battle(w)), 0x5A5A5A5Au) << "+" << w;
  EXPECT_EQ(g.load(g.battle(kScores + 16 * 1 + 16)), 0x5A5A5A5Au);
}

// A knock-out win is worth one round, but a two-player time-out is worth two. Four players bring
// the time-out back to one, and a draw gives neither side anything.
TEST(RoundOutcome, ATimeOutWinGivesTwoRoundsAndADrawNone) {
  struct Case {
    const char* name;
    u32 flags;
    bool four_players;
    u32 rounds0, rounds1, wins_in_time;
  } const cases[] = {
      {"a two-player time-out", kTimeOut | 0x1000, false, 2, 0, 0},
      {"a four-player time-out adds one", kTimeOut | 0x1000, true, 1, 0, 0},
      {"a draw scores no round", kDraw | kUntouchedBit, false, 0, 0, 0},
      {"the special finish", 0x2000 | 0x800, false, 0, 1, 0},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    g.store(g.battle(kMode), 6);
    g.store(g.battle(kBattleFlags), c.four_players ? kFourPlayers : 0);
    field(g, {{0, 0}, {1, 0}});
    g.store(g.battle(kRoundFlags), c.flags);
    g.call(symbols::sym_BtlRoundResult, {0});
    EXPECT_EQ(g.load(BattleGuest::fighter(0) + kRoundsWon), c.rounds0) << c.name;
    EXPECT_EQ(g.load(BattleGuest::fighter(1) + kRoundsWon), c.rounds1) << c.name;
    // Both sides are summed so that a win in time booked to the wrong side would show up too.
    // Every row here expects 0.
    EXPECT_EQ(g.load(g.battle(side_offset(0, 60))) + g.load(g.battle(side_offset(1, 60))), c.wins_in_time) << c.name;
    // The draw row carries the untouched bit but must not score it: the bit counts for a side only
    // while kDraw is clear.
    EXPECT_EQ(g.load(g.battle(side_offset(0, 44))), (c.flags & kUntouchedBit) != 0 && (c.flags & kDraw) == 0 ? 1u : 0u)
        << c.name;
  }
  BattleGuest g;
  g.store(g.battle(kMode), 6);
  g.store(g.battle(kRoundsToWin), 1);
  field(g, {{0, 0}, {1, 0}});
  // Both sides already have the one round they need, so neither can be preferred over the other.
  g.store(BattleGuest::fighter(0) + kRoundsWon, 1);
  g.store(BattleGuest::fighter(1) + kRoundsWon, 1);
  // All bits are set to show which ones the decision keeps. The mask leaves bits 0 to 10 and 21 to
  // 29, which drops the old winner bits and the old draw bit; the draw is then set anew, giving
  // 0x3FE107FF.
  g.store(g.battle(kRoundFlags), 0xFFFFFFFFu);
  EXPECT_EQ(g.call(symbols::sym_BtlRoundResult, {1}), 1u);
  EXPECT_EQ(g.load(g.battle(kRoundFlags)), (0xFFFFFFFFu & 0x3FE007FFu) | kDraw) << "both sides qualify: a draw";
  // Argument 3 answers 0 even though both sides still have enough rounds.
  EXPECT_EQ(g.call(symbols::sym_BtlRoundResult, {3}), 0u);
}

TEST(RoundOutcome, CarriedDamageAndGaugeByMode) {
  // The stored columns are the two words after carrying over, and `restored_damage` is the
  // fighter's damage after the second call. Storing and restoring are separate matters: mode 3
  // stores 321 for side 0 yet leaves the later 777 in place.
  struct Case {
    const char* name;
    int32_t mode, sub_mode;
    u32 team;
    u32 stored_damage, stored_gauge;
    u32 restored_damage;
  } const cases[] = {
      {"mode 3, side 0", 3, 0, 0, 321, 0, 777},
      {"mode 3, another side", 3, 0, 1, 0, bits(1.0f), 777},
      {"mode 5 sub-mode 1 carries and restores", 5, 1, 0, 321, 0, 321},
      {"mode 5 sub-mode 3 keeps the damage", 5, 3, 0, 321, 0, 777},
      {"mode 6 stores nothing", 6, 0, 0, 0x11, 0x22, 777},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    g.store(g.battle(kMode), c.mode);
    g.store(g.battle(kSubMode), c.sub_mode);
    const u32 f = g.add(0, c.team);
    g.store(f + kPlayer, 0);
    g.store(f + kDamage, 321);
    // The markers tell "stored nothing" from "stored zero": mode 6 must leave 0x11 and 0x22, while
    // mode 3 for another side overwrites the first with 0.
    g.store(g.battle(kScores + 16), 0x11);
    g.store(g.battle(kScores + 20), 0x22);
    g.call(symbols::sym_BtlCarryOverAll, {0});
    EXPECT_EQ(g.load(g.battle(kScores + 16)), c.stored_damage) << c.name;
    EXPECT_EQ(g.load(g.battle(kScores + 20)), c.stored_gauge) << c.name;
    // The damage is changed between storing and restoring, so 321 afterwards can only have come
    // from the stored word.
    g.store(f + kDamage, 777);
    // Eleven words are filled with 9 and must read 0 after the call in each mode, whatever happens
    // to the damage.
    for (u32 w = 11264; w <= 11304; w += 4) g.store(f + w, 9);
    g.store(g.battle(kScores + 8), 50);
    g.call(symbols::sym_BtlCarryOver, {f, 2});
    EXPECT_EQ(g.load(f + kDamage), c.restored_damage) << c.name;
    for (u32 w = 11264; w <= 11304; w += 4) EXPECT_EQ(g.load(f + w), 0u) << c.name << " +" << w;
    EXPECT_EQ(g.load(f + kRoundsWon), 0u) << c.name;
    EXPECT_EQ(g.load(g.battle(kScores + 8)), c.mode == 6 ? 0u : 50u) << c.name;
  }
}

TEST(RoundOutcome, CompanionObjectsAreNotCounted) {
  BattleGuest g;
  // Side 1 has two objects, fighter 1 and its companion in slot 2. With fighter 1 out, counting
  // the companion would leave side 1 standing and the call would return 0.
  field(g, {{0, 0}, {1, 0}, {1, 0}});
  g.store(BattleGuest::fighter(1) + kState, kKnockedOut);
  g.store(BattleGuest::fighter(2) + kState, kCompanion);
  EXPECT_EQ(g.call(symbols::sym_BtlCheckRoundEnd, {}), 1u) << "side 1's companion does not keep it standing";
  // Five rounds against the two needed would decide the match if the companion's count were read.
  g.store(BattleGuest::fighter(2) + kRoundsWon, 5);
  g.store(g.battle(kRoundsToWin), 2);
  EXPECT_EQ(g.call(symbols::sym_BtlRoundResult, {2}), 0u);
}

}  // namespace
}  // namespace battle_test
