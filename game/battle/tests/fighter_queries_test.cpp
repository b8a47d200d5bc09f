// The tag pairs' actions, the hit response, the combo check and end, and the battle counters.
#include <gtest/gtest.h>

#include "battle_guest.h"
#include "pair_actions_model.h"

namespace battle_test {
namespace {

// Compares the guest's answers about tag pairs, hit responses, combos and counters with a model, a
// rule function or fixed values. The tests share no state: each builds its own guest, writes the
// fighter's words by offset, makes the call and reads the words back. The pair and response tests
// go through whole grids on one guest, so each pass has to write again every input it varies. This
// first one runs all 8464 pairs of character ids 0 to 91 through the two pair functions.
TEST(FighterQueries, PairActionsOfAll92By92Pairs) {
  BattleGuest g;
  const u32 f = g.add(0, 0), partner = g.add(2, 0);
  g.store(f + kPartner, partner);
  int mismatches = 0;
  for (int32_t c = 0; c < 92; ++c) {
    g.store(f + kCharacter, c);
    for (int32_t p = 0; p < 92; ++p) {
      g.store(partner + kCharacter, p);
      const PairAnswer want = pair_answer(c, p);
      const auto action = static_cast<int32_t>(g.call(symbols::sym_ChrTeamAttackAction, {f}));
      const auto entry = static_cast<int32_t>(g.call(symbols::sym_ChrTeamAttackEntry, {f}));
      if (action != want.action || entry != want.entry) {
        ADD_FAILURE() << c << " with " << p << ": " << action << ", " << entry;
        // Gives up at the eleventh mismatch so that a broadly wrong table does not flood the log;
        // the checks below are then not reached.
        if (++mismatches > 10) return;
      }
    }
  }
  // The loops leave the last partner in place, so it is taken away here. The entry is the action's
  // negative in both fallbacks.
  g.store(f + kPartner, 0);
  g.store(f + kCharacter, 25);
  EXPECT_EQ(g.call(symbols::sym_ChrTeamAttackAction, {f}), 194u) << "no partner: the default";
  EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ChrTeamAttackEntry, {f})), -194);
  EXPECT_EQ(g.call(symbols::sym_ChrTeamAttackAction, {0}), 192u) << "null: the value of id 0";
  EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ChrTeamAttackEntry, {0})), -192);
}

// One point of the grid: six independent conditions, of which `timer` is the protection that keeps
// the opponent from deciding the answer at once.
struct ResponseCase {
  bool opponent, timer, guard_state, event_kind2, hit_this_frame, in_reaction;
};

// The rules' answer without attachments or status slots: a fighter with an opponent and no
// protection answers 0 at once; otherwise the hit and hold states decide.
int32_t expected_response(const ResponseCase& c) {
  if (c.opponent && !c.timer) return 0;
  if (c.guard_state) return 0;
  if (c.event_kind2) return 1;
  if (c.hit_this_frame || c.in_reaction) return 0;
  return 1;
}

TEST(FighterQueries, HitResponseOverTheStatusGrid) {
  BattleGuest g;
  const u32 f = g.add(0, 0), opponent = g.add(1, 1);
  // Six bits give the 64 combinations. Grid 1 is an opponent alone and answers 0; grid 3 adds the
  // timer and answers 1.
  for (u32 grid = 0; grid < 64; ++grid) {
    const ResponseCase c{(grid & 1) != 0, (grid & 2) != 0, (grid & 4) != 0,
                         (grid & 8) != 0, (grid & 16) != 0, (grid & 32) != 0};
    g.store(f + kTarget, c.opponent ? opponent : 0);
    g.store(f + 11256, c.timer ? 5 : 0);
    g.store(f + k548, c.guard_state ? 0x800000 : 0);
    g.store(symbols::sym_GameEventBlock + 4, c.event_kind2 ? 2 : 0);
    g.store(f + k540, c.hit_this_frame ? 0x200 : 0);
    g.store(f + k532, c.in_reaction ? 0x100000 : 0);
    const int32_t want = expected_response(c);
    EXPECT_EQ(static_cast<int32_t>(g.call(symbols::sym_ChrGetHitResponse, {f})), want) << "grid " << grid;
    // Asks the companion query for the same answer, so the two functions cannot drift apart
    // unnoticed.
    EXPECT_EQ(g.call(symbols::sym_ChrHitResponseIs, {f, static_cast<u32>(want)}), 1u) << "grid " << grid;
  }
  EXPECT_EQ(g.call(symbols::sym_ChrGetHitResponse, {0}), 0u);
}

struct EndCase {
  u32 hits, mode;
  u32 score;
};

// The score is 100 a hit from two hits up, so 2 gives 200 and 5 gives 500. One hit, or five in
// mode 6, scores nothing, yet the counters must be cleared in those cases too.
TEST(FighterQueries, ComboEndScoresTwoHitsOrMoreInScoreBattles) {
  for (const EndCase& c : {EndCase{1, 4, 0}, EndCase{2, 4, 200}, EndCase{5, 4, 500}, EndCase{5, 6, 0}}) {
    BattleGuest g;
    const u32 f = g.add(0, 0), v = g.add(1, 1), partner = g.add(2, 0);
    g.store(g.battle(12), c.mode);
    g.store(f + kPartner, partner);
    // The words get values other than 0 before the call, so a 0 afterwards can only have been
    // written by it.
    for (u32 w : {11128u, 11132u, 11136u, 11144u}) g.store(f + w, w == 11128 ? c.hits : 9);
    for (u32 w : {11128u, 11144u}) g.store(partner + w, 4);
    for (u32 w : {11152u, 11156u, 11160u, 11168u}) g.store(v + w, 3);
    // 0x1 is there to show that ending the combo clears its own mark and leaves the other bits of
    // the word.
    g.store(f + k540, 0x100000 | 0x1);
    g.storef(f + 6996, 0.5f);
    g.call(symbols::sym_ChrEndCombo, {f, v});
    EXPECT_EQ(g.load(g.battle(276)), c.score) << c.hits << " hits in mode " << c.mode;
    for (u32 w : {11128u, 11132u, 11136u, 11144u}) EXPECT_EQ(g.load(f + w), 0u) << "+" << w;
    for (u32 w : {11128u, 11144u}) EXPECT_EQ(g.load(partner + w), 0u) << "the partner's +" << w;
    for (u32 w : {11152u, 11156u, 11160u, 11168u}) EXPECT_EQ(g.load(v + w), 0u) << "the victim's +" << w;
    EXPECT_EQ(g.load(f + k540), 0x1u);
    EXPECT_EQ(g.real(f + 6996), 1.0f);
  }
}

TEST(FighterQueries, ComboCheckEndsHoldsOrMarksTheCombo) {
  struct Case {
    const char* name;
    bool opponent;
    u32 victim_532, victim_528;
    bool ended, marked;
  };
  // The last row's 0x100008 joins the reaction bit 0x100000 with 0x8; such a victim keeps the
  // combo going and sets 0x100000 in the attacker's +540. A victim with none of these bits ends
  // it.
  const Case cases[] = {
      {"no opponent ends it", false, 0, 0, true, false},
      {"a free victim ends it", true, 0, 0, true, false},
      {"a removed victim keeps it", true, 0, 0x80, false, false},
      {"a grounded victim in a reaction marks it", true, 0x100008, 0, false, true},
  };
  for (const Case& c : cases) {
    BattleGuest g;
    const u32 f = g.add(0, 0), v = g.add(1, 1);
    g.store(f + kTarget, c.opponent ? v : 0);
    g.store(v + k532, c.victim_532);
    g.store(v + kState, c.victim_528);
    // Three hits stand in for a running combo: 0 afterwards means it was ended, 3 that it was
    // kept.
    g.store(f + 11128, 3);
    g.call(symbols::sym_ChrComboCheck, {f});
    EXPECT_EQ(g.load(f + 11128), c.ended ? 0u : 3u) << c.name;
    EXPECT_EQ(g.load(f + k540) & 0x100000, c.marked ? 0x100000u : 0u) << c.name;
  }
}

TEST(FighterQueries, BattleCountersRunDownToTheirFloors) {
  BattleGuest g;
  const u32 f = g.add(0, 0), opponent = g.add(1, 1);
  g.store(f + kTarget, opponent);
  g.store(f + 11224, 1);
  for (u32 w : {11240u, 11244u, 11248u, 11252u, 11256u, 11260u, 11172u}) g.store(f + w, 1);
  g.store(f + k556, 0x180008 | 0x1);
  g.store(f + 11320, 41);
  EXPECT_EQ(g.call(symbols::sym_ChrTickBattleCounters, {f}), 42u);
  // Two ticks from 1 are needed to reach the floors: the lock counter goes 1, 0, -1, while the
  // others reach 0 on the first tick and must stay there on the second.
  EXPECT_EQ(g.call(symbols::sym_ChrTickBattleCounters, {f}), 43u);
  EXPECT_EQ(g.sload(f + 11224), -1) << "the lock counter stops at -1";
  for (u32 w : {11240u, 11244u, 11248u, 11252u, 11256u, 11260u, 11172u}) EXPECT_EQ(g.sload(f + w), 0) << "+" << w;
  // The bits 0x180008 are gone once the counters have run out, and the unrelated 0x1 is kept.
  EXPECT_EQ(g.load(f + k556), 0x1u);
  // In a reaction the guard recovery and the +556 bits stay.
  g.store(f + 11172, 5);
  g.store(f + k532, 0x100000);
  g.store(f + k556, 0x8);
  g.call(symbols::sym_ChrTickBattleCounters, {f});
  EXPECT_EQ(g.load(f + 11172), 5u);
  EXPECT_EQ(g.load(f + k556), 0x8u);
}

TEST(FighterQueries, TimerFramesRoundsSecondsAndStopsAtZero) {
  BattleGuest g;
  const u32 f = g.add(0, 0);
  // At 60 frames a second 0.5 gives 30. 1/120 is half a frame and counts as 1, where cutting off
  // the fraction would give 0. A negative time gives 0 and not a huge unsigned number.
  for (const auto& [seconds, frames] : {std::pair{0.5f, 30u}, std::pair{1.0f / 120.0f, 1u}, std::pair{-2.0f, 0u}}) {
    g.storef(f + 1660, seconds);
    EXPECT_EQ(g.call(symbols::sym_ChrTimerFrames, {f}), frames) << seconds;
  }
}

}  // namespace
}  // namespace battle_test
