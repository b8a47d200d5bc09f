// Opponents assigned, picked by nearness, cycled and skipped past a beaten one; the partner
// and the computer's level.
#include <gtest/gtest.h>

#include <vector>

#include "battle_guest.h"
#include "kelprun/allegrex_context.h"
#include "kelprun/dispatch.h"

namespace battle_test {
namespace {

constexpr u32 kHold = 11308, kCycled = 11400, kReleased = 7044;

// Slots 1, 3, 4 and 5 all belong to the other list; state 0x1000 rules out 4 and 0x8 rules out 5,
// so 3 is the last one left. Slot 1 is there to catch a search that stops at its first match.
TEST(Opponents, AssignmentTakesTheLastFoeOfTheOtherListsForFighterAndPartner) {
  BattleGuest g;
  const u32 f = g.add(0, 0), partner = g.add(2, 0), a = g.add(1, 1), b = g.add(3, 1), beaten = g.add(4, 1),
            companion = g.add(5, 1);
  g.store(beaten + kState, 0x1000);
  g.store(companion + kState, 0x8);
  g.store(f + kPartner, partner);
  g.call(symbols::sym_ChrAssignOpponents, {f});
  EXPECT_EQ(g.load(f + kTarget), 0u) << "nothing without a request";
  g.store(f + kState, 0x200);
  g.call(symbols::sym_ChrAssignOpponents, {f});
  EXPECT_EQ(g.load(f + kTarget), b);
  EXPECT_EQ(g.load(partner + kTarget), b);
  EXPECT_EQ(g.load(f + kState) & 0x200, 0u);
  (void)a;
  // The request is raised again and the target emptied first, or the b left by the call above
  // would hide whether this call assigned anything.
  g.store(f + kState, 0x200);
  g.store(f + k556, 0x200000);
  g.store(f + kTarget, 0);
  g.call(symbols::sym_ChrAssignOpponents, {f});
  EXPECT_EQ(g.load(f + kTarget), 0u) << "+556 0x200000 only clears the request";
  EXPECT_EQ(g.load(f + kState) & 0x200, 0u);
}

TEST(Opponents, TheNearestFoeInAFourPlayerBattleAndTiesKeepTheEarlier) {
  BattleGuest g;
  g.store(g.battle(0), 0x80000000u);
  const u32 f = g.add(0, 0), far = g.add(1, 1), near = g.add(2, 2), tie = g.add(3, 3);
  const auto place = [&](u32 o, float x, float y, float z) {
    g.storef(o + kPosition, x);
    g.storef(o + kPosition + 4, y);
    g.storef(o + kPosition + 8, z);
  };
  // The distances are 5, 3 and 3. The first foe must be replaced by a nearer one, and slot 3 must
  // not replace slot 2 at the same distance; its negative z also shows that the sign of an offset
  // does not count.
  place(f, 0, 0, 0);
  place(far, 5, 0, 0);
  place(near, 0, 3, 0);
  place(tie, 0, 0, -3);
  g.store(f + kState, 0x200);
  g.call(symbols::sym_ChrAssignOpponents, {f});
  EXPECT_EQ(g.load(f + kTarget), near);
  EXPECT_EQ(g.call(symbols::sym_ChrSetPartner, {f, near}), 0u) << "no partners in four-player battles";
}

TEST(Opponents, CyclingPicksTheNextPlayersFoeAndSkipsTheFighterItself) {
  BattleGuest g;
  g.store(g.battle(0), 0x80000000u);
  g.store(g.battle(32), 0x2);
  u32 by_player[4];
  for (u32 p = 0; p < 4; ++p) {
    by_player[p] = g.add(p, p);
    g.store(by_player[p] + kPlayer, p);
    g.store(by_player[p] + kAction, 19);
  }
  const u32 f = by_player[1];
  g.store(f + kTarget, by_player[2]);
  // Holding the cycle input counts up; at 3 the cycle is due.
  g.store(f + kHeldInput, 0x1000000);
  for (u32 want : {1u, 2u, 3u}) {
    g.call(symbols::sym_ChrCycleOpponent, {f});
    if (want < 3) EXPECT_EQ(g.load(f + kHold), want);
  }
  EXPECT_EQ(g.load(f + kTarget), by_player[3]);
  EXPECT_EQ(g.sload(f + kHold), -1);
  EXPECT_EQ(g.load(f + kCycled) & 0xFF, 1u);
  // A release within three frames of holding makes the next cycle due.
  g.store(f + kHeldInput, 0);
  // This call sees neither a hold nor a release. It brings the counter from -1 back to 0, and the
  // target must stay on player 3 for the wrap checked below to hold.
  g.call(symbols::sym_ChrCycleOpponent, {f});
  EXPECT_EQ(g.load(f + kHold), 0u);
  g.store(f + kReleased, 0x1000000);
  g.call(symbols::sym_ChrCycleOpponent, {f});
  EXPECT_EQ(g.load(f + kTarget), by_player[0]) << "after player 3 comes player 0";
  // A beaten opponent is always left.
  g.store(f + kReleased, 0);
  g.store(by_player[0] + kState, 0x1000);
  // Neither input is set, so state 0x1000 alone causes this move: from player 0 the search passes
  // 1, the fighter, and stops at 2.
  g.call(symbols::sym_ChrCycleOpponent, {f});
  EXPECT_EQ(g.load(f + kTarget), by_player[2]) << "player 1 is the fighter itself";
}

// The three calls share one guest and change one condition at a time, so their order matters. The
// opponent has 0x80000 throughout; the target moves once round flag 0x1 is set and +564 0x100 is
// clear, from player 1 past teammate 2 to player 3.
TEST(Opponents, ABeatenOpponentIsSkippedWhileTheFightersMayAct) {
  BattleGuest g;
  u32 by_player[4];
  for (u32 p = 0; p < 4; ++p) {
    by_player[p] = g.add(p, p & 1);
    g.store(by_player[p] + kPlayer, p);
    g.store(by_player[p] + kAction, 19);
  }
  const u32 f = by_player[0];
  g.store(f + kTarget, by_player[1]);
  g.store(by_player[1] + kState, 0x80000);
  g.call(symbols::sym_ChrSkipBeatenOpponent, {f});
  EXPECT_EQ(g.load(f + kTarget), by_player[1]) << "round flag 0x1 clear";
  g.store(g.battle(32), 0x1);
  g.store(by_player[1] + k564, 0x100);
  g.call(symbols::sym_ChrSkipBeatenOpponent, {f});
  EXPECT_EQ(g.load(f + kTarget), by_player[1]) << "+564 0x100 keeps it";
  g.store(by_player[1] + k564, 0);
  g.call(symbols::sym_ChrSkipBeatenOpponent, {f});
  EXPECT_EQ(g.load(f + kTarget), by_player[3]) << "player 2 is of the fighter's own team";
}

TEST(Opponents, SetAndChangeOpponentAnswers) {
  BattleGuest g;
  const u32 f = g.add(0, 0), o = g.add(1, 1);
  g.store(f + kTarget, o);
  EXPECT_EQ(g.call(symbols::sym_ChrSetOpponent, {f, 0}), 1u);
  EXPECT_EQ(g.load(f + kTarget), o) << "null changes nothing";
  EXPECT_EQ(g.call(symbols::sym_ChrChangeOpponent, {f, o}), 0u) << "already the opponent";
  EXPECT_EQ(g.call(symbols::sym_ChrSetOpponent, {0, o}), 0u);
}

TEST(Opponents, CpuLevelAddsThePlayersAdjustmentWithin0To255) {
  BattleGuest g;
  g.call(symbols::sym_GdTablesInit, {});
  const u32 entry = symbols::sym_GamePlayerEntries + 344;
  struct Case {
    u32 mode;
    int32_t adjustment;
    u32 want;
  };
  // Mode 0 starts from 0, as 40 gives 40, and mode 1 reaches the upper bound without an
  // adjustment. 300 and -300 then push past either end, and mode 9 with -5 also ends at 0, not
  // below.
  for (const Case& c : {Case{0, 300, 255}, Case{1, -300, 0}, Case{1, 0, 255}, Case{0, 40, 40}, Case{9, -5, 0}}) {
    g.store(g.battle(12), c.mode);
    g.store(entry, static_cast<u32>(c.adjustment));
    EXPECT_EQ(g.call(symbols::sym_BtlCpuLevel, {0}), c.want) << "mode " << c.mode << " adjustment " << c.adjustment;
  }
}

// A hook on the game data's level routine: it notes the arguments and answers 77.
std::vector<std::vector<u32>> level_requests;
// The arguments are noted before the routine runs, while a0 and a1 still hold them; the answer is
// replaced after it, because the routine itself still runs and leaves its own result in v0. Both
// hooks see other dispatches too, hence the test of pc.
void note_level_request(kelprun::Runtime&, kelprun::AllegrexContext& ctx, u32 pc, u32) {
  if (pc == symbols::sym_GdAiLevel) level_requests.push_back({ctx.a0(), ctx.a1()});
}
void answer_77(kelprun::Runtime&, kelprun::AllegrexContext& ctx, u32 pc, u32) {
  if (pc == symbols::sym_GdAiLevel) ctx.v0() = 77;
}

TEST(Opponents, CpuLevelAsksTheHookedLevelRoutineWithTheModeAndTheRunsBattle) {
  BattleGuest g;
  g.call(symbols::sym_GdTablesInit, {});
  const u32 entry = symbols::sym_GamePlayerEntries + 344 + 440 * 2;
  g.store(g.battle(12), 1);
  g.store(g.battle(92), 4);
  g.store(entry, 0);
  const u32 unhooked = g.call(symbols::sym_BtlCpuLevel, {2});
  ASSERT_NE(unhooked, 77u) << "the game data's own level must differ from the hook's";
  level_requests.clear();
  kelprun::set_before_dispatch_hook(note_level_request);
  kelprun::set_after_dispatch_hook(answer_77);
  struct Case {
    int32_t adjustment;
    u32 want;
  };
  // 77 + 40 is 117, 77 + 300 is cut to 255 and 77 - 100 is raised to 0, so the adjustment is
  // applied after the hook's answer.
  for (const Case& c : {Case{0, 77}, Case{40, 117}, Case{300, 255}, Case{-100, 0}}) {
    g.store(entry, static_cast<u32>(c.adjustment));
    EXPECT_EQ(g.call(symbols::sym_BtlCpuLevel, {2}), c.want) << "adjustment " << c.adjustment;
  }
  // The hooks are not tied to this guest, so left in place they would give later tests 77 as well.
  kelprun::set_before_dispatch_hook(nullptr);
  kelprun::set_after_dispatch_hook(nullptr);
  EXPECT_EQ(level_requests, (std::vector<std::vector<u32>>(4, {1, 4})));
  g.store(entry, 0);
  EXPECT_EQ(g.call(symbols::sym_BtlCpuLevel, {2}), unhooked) << "unhooked again";
}

}  // namespace
}  // namespace battle_test
