// The goal conditions: the 34 tests on test-set fighter fields, the five lists, re-arm and
// resets, the finish, the success limit, clear against reset and the count the widget reads.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Tests the goal state kept inside the battle: five lists of four records, each record naming a
// handler and its parameters. A handler tests the fighters' fields and marks the record, which
// suspends it, counts a success and latches it once the required number is reached. An evaluation
// pre-checks and runs the records, then combines the lists into 0 for undecided, 1 for cleared or
// 2 for failed. Some tests call a handler, the pre-check or the finish directly, others run whole
// evaluations, where order matters because marks carry over from one call to the next.
constexpr u32 kGoals = 372, kListBytes = 4 * 136, kGoalRecordBytes = 136;
// A record is 136 bytes: six header words, 24 integer parameters from +24 to +119, then room for
// four floats from +120.
constexpr u32 kFlags = 0, kGoalIndex = 4, kHandler = 8, kTimes = 12, kRequired = 16, kLast = 20, kGoalParams = 24,
              kFloats = 120;
// Offsets in a fighter, not in a record. The history holds actions with the newest first.
constexpr u32 kLandedFlags = 576, kHistory = 1552, kComboA = 11136, kComboB = 11144, kTeamNode = 11344;
// kMet is the latch of a completed record. kSuspended keeps a marked record from being tested
// again until the pre-check re-arms it.
constexpr u32 kMet = 0x1, kSuspended = 0x2;

// Words the tests use below: 0 state flags, 12 matched chain entries, 16 evaluated frames, 24
// success count, 28 success limit. The records begin at 64.
u32 goal(u32 offset) { return symbols::sym_GameBattle + kGoals + offset; }
// List 4, record 0 is at 64 + 4 * 544 = 2240, and the last list ends at 2784. Neither index is
// checked, so keep list below 5 and n below 4.
u32 goal_record(u32 list, u32 n) { return goal(64 + kListBytes * list + kGoalRecordBytes * n); }

// Player 0 (subject, team 0) against player 1, with a partner (player 2) and the opponent's
// partner (player 3); the goal state reset in game mode 2.
struct Goals {
  BattleGuest g;
  u32 f, o, p, q;
  Goals() {
    f = g.add(0, 0);
    o = g.add(1, 1);
    p = g.add(2, 0);
    q = g.add(3, 1);
    const u32 all[] = {f, o, p, q};
    for (u32 i = 0; i < 4; ++i) {
      g.store(all[i] + kPlayer, i);
      g.store(all[i] + kMaxLife, 1000);
      // 0xFFFFFFFF marks an empty history entry; the history tests rely on unused entries not
      // counting as actions.
      for (u32 h = 0; h < 24; ++h) g.store(all[i] + kHistory + 4 * h, 0xFFFFFFFFu);
      // Frame 1 is past an action's first frame, so a row that needs the first frame has to store
      // 0 itself.
      g.store(all[i] + kMotionFrame, 1);
    }
    // The links go one way: f reaches o, p and, through o, q. Nothing here gives p or q a target
    // or partner of their own.
    g.store(f + kTarget, o);
    g.store(f + kPartner, p);
    g.store(o + kPartner, q);
    // Evaluation depends on the game mode, so it has to be one that counts goals; modes 7/1 and 6
    // further down do not.
    g.store(g.battle(kMode), 2);
    g.call(symbols::sym_GoalStateReset, {});
  }
  // Returns the record's guest address, or 0 when the list is full or out of range.
  u32 add(u32 list, u32 handler) { return g.call(symbols::sym_GoalAdd, {list, handler}); }
  // Writes straight to memory without the range check of GoalSetParam: index 24 would land on the
  // first float at +120.
  void param(u32 c, u32 i, int32_t v) { g.store(c + kGoalParams + 4 * i, static_cast<u32>(v)); }
  void fparam(u32 c, u32 i, float v) { g.storef(c + kFloats + 4 * i, v); }
  // Pass the newest action first. Entries beyond the given ones keep their old value, which is
  // empty only in a fresh fixture or after a wipe.
  void history(u32 who, std::vector<int32_t> actions) {
    for (u32 i = 0; i < actions.size(); ++i) g.store(who + kHistory + 4 * i, static_cast<u32>(actions[i]));
  }
  // Calls one handler with f as the subject, bypassing the pre-check and the list logic, so a
  // suspended record is tested as well.
  u32 run(u32 handler, u32 c) { return g.call(symbols::sym_goal_run, {handler, c, f}); }
  u32 evaluate() { return g.call(symbols::sym_GoalEvaluate, {}); }
};

// The index in marked follows the order f, o, p, q, so 3 stands for the opponent's partner.
struct HandlerCase {
  const char* name;
  u32 handler;
  std::function<void(Goals&, u32)> set;
  u32 answer;
  int marked;  // 0 subject, 1 opponent, 2 partner, -1 none
};

TEST(Goals, EveryHandlerTestsItsFieldsAndMarksItsFighter) {
  // Many negative rows repeat a positive one with a single condition missing, such as the closed
  // window in handler 5, which ties the answer to that condition. A row that expects 0 also
  // expects no mark, no suspension and no success.
  const std::vector<HandlerCase> cases = {
      {"1 rule flags", 1, [](Goals& t, u32 c) { t.param(c, 0, 0x40); t.g.store(t.g.battle(kRoundFlags), 0x41); }, 1, 0},
      {"1 rule flags clear", 1, [](Goals& t, u32 c) { t.param(c, 0, 0x40); t.g.store(t.g.battle(kRoundFlags), 0x1); }, 0, -1},
      {"2 a listed action at its first frame", 2,
       [](Goals& t, u32 c) { t.param(c, 3, 77); t.g.store(t.f + kAction, 77); t.g.store(t.f + kMotionFrame, 0); }, 1, 0},
      {"2 past the action's first frame", 2, [](Goals& t, u32 c) { t.param(c, 3, 77); t.g.store(t.f + kAction, 77); }, 0, -1},
      {"2 a 0 entry is skipped", 2, [](Goals& t, u32) { t.g.store(t.f + kMotionFrame, 0); }, 0, -1},
      {"2 flag 0x40 ignores the frame", 2,
       [](Goals& t, u32 c) { t.param(c, 0, 77); t.g.store(t.f + kAction, 77); t.g.store(c + kFlags, 0x40); }, 1, 0},
      {"3 the opponent's action", 3,
       [](Goals& t, u32 c) { t.param(c, 0, 9); t.g.store(t.o + kAction, 9); t.g.store(t.o + kMotionFrame, 0); }, 1, 1},
      {"3 without an opponent", 3,
       [](Goals& t, u32 c) { t.param(c, 0, 9); t.g.store(t.f + kTarget, 0); }, 0, -1},
      {"4 the partner's action", 4,
       [](Goals& t, u32 c) { t.param(c, 0, 9); t.g.store(t.p + kAction, 9); t.g.store(t.p + kMotionFrame, 0); }, 1, 2},
      {"5 a listed attack in the window", 5,
       [](Goals& t, u32 c) { t.param(c, 1, 300); t.g.store(t.f + kLanded, 300); t.g.store(t.f + k540, 0x80); }, 1, 0},
      {"5 the window by +532", 5,
       [](Goals& t, u32 c) { t.param(c, 1, 300); t.g.store(t.f + kLanded, 300); t.g.store(t.f + k532, 0x1000000); }, 1, 0},
      {"5 outside the window", 5, [](Goals& t, u32 c) { t.param(c, 1, 300); t.g.store(t.f + kLanded, 300); }, 0, -1},
      {"6 the opponent's attack in its window", 6,
       [](Goals& t, u32 c) { t.param(c, 0, 5); t.g.store(t.o + kLanded, 5); t.g.store(t.o + k540, 0x80); t.g.store(t.f + k540, 0x80); }, 1, 1},
      {"6 the subject's window does not count", 6,
       [](Goals& t, u32 c) { t.param(c, 0, 5); t.g.store(t.o + kLanded, 5); t.g.store(t.f + k540, 0x80); }, 0, -1},
      {"7 the partner's attack", 7,
       [](Goals& t, u32 c) { t.param(c, 0, 5); t.g.store(t.p + kLanded, 5); t.g.store(t.p + k532, 0x1000000); }, 1, 2},
      {"8 both attacks: the partner's mark last", 8,
       [](Goals& t, u32 c) {
         // Handler 8 marks twice in one run, the subject and then the partner, so the record asks
         // for 2; the success count below expects 2 for this handler as well.
         t.g.store(c + kRequired, 2);
         t.param(c, 0, 5);
         for (u32 w : {t.f, t.p}) { t.g.store(w + kLanded, 5); t.g.store(w + k540, 0x80); }
       }, 1, 2},
      {"8 without a partner", 8,
       [](Goals& t, u32 c) { t.param(c, 0, 5); t.g.store(t.f + kLanded, 5); t.g.store(t.f + k540, 0x80); t.g.store(t.f + kPartner, 0); }, 0, -1},
      {"9 some entry differs", 9,
       [](Goals& t, u32 c) { t.param(c, 0, 7); t.param(c, 1, 8); t.g.store(t.f + kAction, 7); t.g.store(t.f + kMotionFrame, 0); }, 1, 0},
      {"9 every entry equal", 9,
       [](Goals& t, u32 c) { t.param(c, 0, 7); t.g.store(t.f + kAction, 7); t.g.store(t.f + kMotionFrame, 0); }, 0, -1},
      {"10 an attack not listed", 10,
       [](Goals& t, u32 c) { t.param(c, 0, 4); t.param(c, 2, 9); t.g.store(t.f + kLanded, 9); t.g.store(t.f + k540, 0x80); }, 1, 0},
      {"10 a listed attack", 10,
       [](Goals& t, u32 c) { t.param(c, 0, 4); t.param(c, 1, 9); t.g.store(t.f + kLanded, 9); t.g.store(t.f + k540, 0x80); }, 0, -1},
      {"10 without a hit", 10, [](Goals& t, u32 c) { t.param(c, 0, 4); t.g.store(t.f + kLanded, 9); }, 0, -1},
      {"11 a flag word", 11, [](Goals& t, u32 c) { t.param(c, 0, 4); t.param(c, 1, 0x10); t.g.store(t.f + k548, 0x30); }, 1, 0},
      {"11 a landed flag word", 11,
       [](Goals& t, u32 c) { t.param(c, 0, -3); t.param(c, 1, 0x10); t.g.store(t.f + kLandedFlags + 8, 0x10); }, 1, 0},
      {"11 an unknown selector", 11, [](Goals& t, u32 c) { t.param(c, 0, 3); t.param(c, 1, -1); t.g.store(t.f + k544, 0xFF); }, 0, -1},
      {"12 the opponent's flags", 12, [](Goals& t, u32 c) { t.param(c, 0, 13); t.param(c, 1, 0x1000); t.g.store(t.o + kState, 0x1000); }, 1, 1},
      {"13 the partner's flags", 13, [](Goals& t, u32 c) { t.param(c, 0, 8); t.param(c, 1, 1); t.g.store(t.p + k564, 1); }, 1, 2},
      {"14 the opponent's partner's flags", 14, [](Goals& t, u32 c) { t.param(c, 0, 7); t.param(c, 1, 2); t.g.store(t.q + k560, 2); }, 1, 3},
      {"15 the last companion as the teammate", 15,
       [](Goals& t, u32 c) { t.g.store(t.f + kTeamNode, 0); t.g.store(t.f + kLastCompanion, t.p); t.param(c, 0, 6); t.param(c, 1, 4); t.g.store(t.p + k556, 4); }, 1, 2},
      {"16 the fighter of player P0", 16,
       [](Goals& t, u32 c) { t.param(c, 0, 3); t.param(c, 1, 5); t.param(c, 2, 8); t.g.store(t.q + k552, 8); }, 1, 3},
      {"16 a missing player", 16, [](Goals& t, u32 c) { t.param(c, 0, 7); t.param(c, 1, 5); t.param(c, 2, 8); }, 0, -1},
      {"17 flags clear", 17, [](Goals& t, u32 c) { t.param(c, 0, 2); t.param(c, 1, 0x8); t.g.store(t.f + k540, 0x7); }, 1, 0},
      {"17 flags set", 17, [](Goals& t, u32 c) { t.param(c, 0, 2); t.param(c, 1, 0x8); t.g.store(t.f + k540, 0x8); }, 0, -1},
      {"18 the stance", 18,
       [](Goals& t, u32 c) { t.param(c, 0, 3); t.g.guest().runtime().memory.store16(t.f + kStance, 3); }, 1, 0},
      {"19 a status slot kind", 19, [](Goals& t, u32 c) { t.param(c, 0, 20); t.g.call(symbols::sym_ChrStatusAdd, {t.f, 20, 0, 0}); }, 1, 0},
      {"19 no such slot", 19, [](Goals& t, u32 c) { t.param(c, 0, 21); }, 0, -1},
      {"20 a chain of three", 20,
       [](Goals& t, u32 c) { t.param(c, 0, 3); t.history(t.f, {144, 155, 149, 3}); t.g.store(t.f + k540, 0x80 | 0x40000); t.g.store(t.f + kComboHits, 3); t.g.store(t.o + k532, 0x100000); }, 1, 0},
      {"20 too few combo hits", 20,
       [](Goals& t, u32 c) { t.param(c, 0, 3); t.history(t.f, {144, 155, 149}); t.g.store(t.f + k540, 0x80 | 0x40000); t.g.store(t.f + kComboHits, 2); t.g.store(t.o + k532, 0x100000); }, 0, -1},
      {"20 a break at 150", 20,
       [](Goals& t, u32 c) { t.param(c, 0, 3); t.history(t.f, {144, 150, 149}); t.g.store(t.f + k540, 0x80 | 0x40000); t.g.store(t.f + kComboHits, 3); t.g.store(t.o + k532, 0x100000); }, 0, -1},
      {"21 combo counter +11144", 21, [](Goals& t, u32 c) { t.param(c, 0, 50); t.g.store(t.f + kComboB, 50); }, 1, 0},
      {"21 not while launched", 21, [](Goals& t, u32 c) { t.param(c, 0, 50); t.g.store(t.f + kComboB, 60); t.g.store(t.f + k540, 0x100000); }, 0, -1},
      {"22 combo hits", 22, [](Goals& t, u32 c) { t.param(c, 0, 4); t.g.store(t.f + kComboHits, 5); }, 1, 0},
      {"23 combo counter +11136", 23, [](Goals& t, u32 c) { t.param(c, 0, 4); t.g.store(t.f + kComboA, 3); }, 0, -1},
      {"24 the sequence oldest first, ended by the landed attack", 24,
       [](Goals& t, u32 c) {
         t.param(c, 0, 10); t.param(c, 1, 11); t.param(c, 2, 12);
         // The parameters list the sequence oldest first and the history newest first, so 10, 11,
         // 12 is matched by 12, 11, 10.
         t.history(t.f, {12, 11, 10});
         t.g.store(t.f + kLanded, 12); t.g.store(t.f + k540, 0x80); t.g.store(t.o + k532, 0x2000000);
       }, 1, 0},
      {"24 a longer history", 24,
       [](Goals& t, u32 c) {
         t.param(c, 0, 10); t.param(c, 1, 11);
         // The newest two entries match 10, 11, but the older 9 makes the history longer than the
         // sequence, and that is enough to fail.
         t.history(t.f, {11, 10, 9});
         t.g.store(t.f + kLanded, 11); t.g.store(t.f + k540, 0x80); t.g.store(t.o + k532, 0x2000000);
       }, 0, -1},
      {"25 the gauge dropped", 25, [](Goals& t, u32 c) { t.fparam(c, 0, 0.5f); t.g.storef(t.f + kGauge, 0.25f); }, 1, 0},
      {"26 life below", 26, [](Goals& t, u32 c) { t.param(c, 0, 1); t.fparam(c, 0, 0.5f); t.g.store(t.f + kDamage, 600); }, 1, 0},
      {"26 life at least", 26, [](Goals& t, u32 c) { t.param(c, 0, 0); t.fparam(c, 0, 0.5f); t.g.store(t.f + kDamage, 600); }, 0, -1},
      {"27 the opponent's life marks the subject", 27,
       [](Goals& t, u32 c) { t.param(c, 0, 1); t.fparam(c, 0, 0.5f); t.g.store(t.o + kDamage, 600); }, 1, 0},
      {"28 the life lead", 28, [](Goals& t, u32 c) { t.param(c, 0, 0); t.g.store(t.o + kDamage, 1); }, 1, 0},
      {"28 behind", 28, [](Goals& t, u32 c) { t.param(c, 0, 0); t.g.store(t.f + kDamage, 1); }, 0, -1},
      {"29 an unbroken attack", 29,
       [](Goals& t, u32 c) { t.param(c, 0, 8); t.g.store(t.f + kLanded, 8); t.g.store(t.f + k540, 0x400080); t.history(t.f, {150}); }, 1, 0},
      {"29 a history with 152", 29,
       [](Goals& t, u32 c) { t.param(c, 0, 8); t.g.store(t.f + kLanded, 8); t.g.store(t.f + k540, 0x400080); t.history(t.f, {1, 152}); }, 0, -1},
      {"30 after 150", 30,
       [](Goals& t, u32 c) { t.param(c, 0, 8); t.g.store(t.f + kLanded, 8); t.g.store(t.f + k540, 0x400080); t.history(t.f, {3, 150}); }, 1, 0},
      {"30 150 newest", 30,
       [](Goals& t, u32 c) { t.param(c, 0, 8); t.g.store(t.f + kLanded, 8); t.g.store(t.f + k540, 0x400080); t.history(t.f, {150, 3}); }, 0, -1},
      {"31 always met", 31, [](Goals&, u32) {}, 1, -1},
      {"32 always met", 32, [](Goals&, u32) {}, 1, -1},
      {"33 the event", 33, [](Goals& t, u32 c) { t.param(c, 0, 7); t.g.store(symbols::sym_GoalEventWord, 7); }, 1, 0},
      {"33 another event", 33, [](Goals& t, u32 c) { t.param(c, 0, 7); t.g.store(symbols::sym_GoalEventWord, 6); }, 0, -1},
      {"34 every other player struck", 34,
       [](Goals& t, u32 c) { t.param(c, 1, 1); t.param(c, 3, 2); t.g.store(t.f + k540, 0x80); t.g.store(t.p + k540, 0x400); }, 1, 0},
      {"34 one not struck yet", 34,
       [](Goals& t, u32 c) { t.param(c, 1, 1); t.g.store(t.f + k540, 0x80); t.g.store(t.p + k540, 0x400); }, 0, -1},
  };
  std::vector<u32> seen(35, 0);
  for (const HandlerCase& c : cases) {
    // A fresh battle per row, since marks, histories and the success count would otherwise leak
    // into the next one.
    Goals t;
    const u32 r = t.add(2, c.handler);
    // A failed ASSERT leaves the whole test, so the remaining rows and the coverage check at the
    // end do not run.
    ASSERT_NE(r, 0u) << c.name;
    c.set(t, r);
    EXPECT_EQ(t.run(c.handler, r), c.answer) << c.name;
    const u32 fighters[] = {t.f, t.o, t.p, t.q};
    const bool marked = c.marked >= 0;
    // For handlers 31 and 32 only the answer is checked; a -1 in their rows says nothing about
    // marks.
    if (c.handler != 31 && c.handler != 32) {
      EXPECT_EQ(t.g.load(r + kLast), marked ? fighters[c.marked] : 0u) << c.name;
      EXPECT_EQ((t.g.load(r + kFlags) & kSuspended) != 0, marked) << c.name;
      EXPECT_EQ(t.g.sload(goal(24)), marked ? (c.handler == 8 ? 2 : 1) : 0) << c.name << ": success count";
    }
    ++seen[c.handler];
  }
  // Fails when a handler from 1 to 34 has no row. A new handler needs this bound and the size of
  // seen raised together.
  for (u32 h = 1; h <= 34; ++h) EXPECT_GE(seen[h], 1u) << "handler " << h;
}

TEST(Goals, HandlersThatChangeTheirInputs) {
  Goals t;
  // This test adds four records to list 2, which fills it; a fifth add would return 0.
  const u32 c = t.add(2, 25);
  t.fparam(c, 0, 0.5f);
  t.g.storef(t.f + kGauge, 0.75f);
  EXPECT_EQ(t.run(25, c), 0u);
  // A gauge above F0 raises F0 to it, so a later drop is measured from 0.75 and not from the
  // original 0.5.
  EXPECT_EQ(t.g.real(c + kFloats), 0.75f) << "F0 follows the gauge";

  const u32 e = t.add(2, 33);
  t.g.store(e + kFlags, 0x200);
  t.param(e, 0, 7);
  t.g.store(symbols::sym_GoalEventWord, 7);
  EXPECT_EQ(t.run(33, e), 1u);
  EXPECT_EQ(t.g.load(symbols::sym_GoalEventWord), 0u) << "the event is consumed";
  EXPECT_EQ(t.g.load(e + kFlags) & kSuspended, 0u) << "flag 0x200 clears the suspension";

  const u32 s = t.add(2, 34);
  // The subject's 0x80 together with 0x400 on another fighter counts that player as struck.
  // Parameters 1 to 3 remember this per player number, so o and q fill 1 and 3 while p is still
  // open.
  t.g.store(t.f + k540, 0x80);
  t.g.store(t.o + k540, 0x400);
  t.g.store(t.q + k540, 0x400);
  EXPECT_EQ(t.run(34, s), 0u);
  EXPECT_EQ(t.g.load(s + kGoalParams + 4), 1u);
  EXPECT_EQ(t.g.load(s + kGoalParams + 12), 1u);
  // o and q no longer show the hit, so the second run can only succeed through what the record
  // remembered. Once all three are struck the memory is zeroed for the next round.
  t.g.store(t.o + k540, 0);
  t.g.store(t.q + k540, 0);
  t.g.store(t.p + k540, 0x400);
  EXPECT_EQ(t.run(34, s), 1u);
  for (u32 i = 1; i <= 3; ++i) EXPECT_EQ(t.g.load(s + kGoalParams + 4 * i), 0u) << i;

  const u32 q = t.add(2, 24);
  // Closes the subject's window left open by the block above, so that no landed attack can
  // complete the sequence and only the tracking of the chain is seen.
  t.g.store(t.f + k540, 0);
  t.param(q, 0, 10);
  t.param(q, 1, 11);
  t.history(t.f, {11, 10});
  t.g.store(goal(0), 0x4);
  EXPECT_EQ(t.run(24, q), 0u);
  EXPECT_EQ(t.g.load(goal(12)), 0u) << "a chain broken off (opponent not held): the history goes";
  EXPECT_EQ(t.g.load(goal(0)), 0u) << "the chain flag cleared";
  EXPECT_EQ(t.g.load(t.f + kHistory), 0xFFFFFFFFu);
  // Filled again because the broken chain wiped it.
  t.history(t.f, {11, 10});
  t.g.store(t.o + k532, 0x100000);
  // Both entries match but no attack has landed, so the answer stays 0 while the count already
  // shows 2.
  EXPECT_EQ(t.run(24, q), 0u);
  EXPECT_EQ(t.g.load(goal(12)), 2u) << "both entries match, oldest first";
  t.g.store(t.f + k540, 0x100000);
  EXPECT_EQ(t.run(24, q), 0u);
  EXPECT_EQ(t.g.load(goal(12)), 0u);
  EXPECT_EQ(t.g.load(t.f + kHistory), 0xFFFFFFFFu) << "a launch clears the history";
}

TEST(Goals, ListsClearAndFailTheGoal) {
  struct Case {
    const char* name;
    // Every record here uses handler 1, so the round flags decide exactly which records are met.
    std::vector<std::pair<u32, u32>> records;  // list, round flag bit its handler-1 test needs
    u32 round_flags;
    u32 answer;
  } const cases[] = {
      {"nothing listed", {}, 0xFF, 0},
      {"list 0: any met", {{0, 0x1}, {0, 0x2}}, 0x2, 1},
      {"list 1: not all met", {{1, 0x1}, {1, 0x2}}, 0x2, 0},
      {"list 1: all met", {{1, 0x1}, {1, 0x2}}, 0x3, 1},
      {"list 3: any met fails", {{3, 0x4}, {0, 0x8}}, 0x4, 2},
      {"list 0 before list 3", {{3, 0x4}, {0, 0x8}}, 0xC, 1},
      {"list 4: all met fail", {{4, 0x1}, {4, 0x2}}, 0x3, 2},
      {"list 2 only runs", {{2, 0x1}}, 0x1, 0},
  };
  for (const Case& c : cases) {
    Goals t;
    // With flags 0x2, records on 0x1 and 0x2 clear the goal in list 0, where one is enough, but
    // not in list 1, which needs all. Lists 3 and 4 mirror this for failing. With 0xC both list 0
    // and list 3 are met, and clearing wins.
    for (const auto& [list, bit] : c.records) t.param(t.add(list, 1), 0, static_cast<int32_t>(bit));
    t.g.store(t.g.battle(kRoundFlags), c.round_flags);
    EXPECT_EQ(t.evaluate(), c.answer) << c.name;
    // The frame is counted even when nothing is listed or the goal is already decided.
    EXPECT_EQ(t.g.load(goal(16)), 1u) << c.name << ": one frame";
  }
  Goals t;
  const u32 latched = t.add(1, 1);
  t.param(latched, 0, 0x1);
  t.param(t.add(1, 1), 0, 0x2);
  // Round flag 0x1 stays clear, so this record could not pass its own test now; it counts through
  // its latch alone, next to the second record, which is met by 0x2.
  t.g.store(latched + kFlags, kMet | kSuspended);
  t.g.store(t.g.battle(kRoundFlags), 0x2);
  EXPECT_EQ(t.evaluate(), 1u) << "a latched list-1 record counts while suspended";

  // Mode 7 counts only in the row with sub-mode 2. In the other rows the evaluation returns 0 and
  // does not advance the frame count, although the record would be met.
  for (const auto& [mode, sub_mode, counts] : std::vector<std::tuple<u32, u32, bool>>{{7, 2, true}, {7, 1, false}, {6, 0, false}}) {
    Goals m;
    m.g.store(m.g.battle(kMode), mode);
    m.g.store(m.g.battle(kSubMode), sub_mode);
    m.param(m.add(0, 1), 0, 1);
    m.g.store(m.g.battle(kRoundFlags), 1);
    EXPECT_EQ(m.evaluate(), counts ? 1u : 0u) << mode << "/" << sub_mode;
    EXPECT_EQ(m.g.load(goal(16)), counts ? 1u : 0u);
  }
}

TEST(Goals, MarksSuspendLatchAndReArm) {
  Goals t;
  const u32 c = t.add(0, 11);
  t.g.call(symbols::sym_GoalSetRequired, {c, 2});
  // Selector 0 makes handler 11 read +532, so bit 0x4 there keeps the condition true all the way
  // through and only the suspension decides when it counts again.
  t.param(c, 0, 0);
  t.param(c, 1, 0x4);
  t.g.store(t.f + k532, 0x4);
  t.g.store(t.f + k540, 0);
  EXPECT_EQ(t.evaluate(), 0u) << "met once of twice";
  EXPECT_EQ(t.g.load(c + kTimes), 1u);
  EXPECT_EQ(t.g.call(symbols::sym_GoalGetFirstCount, {}), 1u) << "the widget's count is list 0's first record";
  EXPECT_EQ(t.evaluate(), 0u) << "suspended until its fighter may act";
  EXPECT_EQ(t.g.load(c + kTimes), 1u);
  // Bit 0x1 of +540 lets the fighter act, which would re-arm the record, but 0x10 in +532 still
  // blocks it. Both have to be right before the second mark can happen.
  t.g.store(t.f + k540, 0x1);
  t.g.store(t.f + k532, 0x4 | 0x10);
  EXPECT_EQ(t.evaluate(), 0u) << "+532 0x10 keeps it suspended";
  t.g.store(t.f + k532, 0x4);
  EXPECT_EQ(t.evaluate(), 1u) << "re-armed, met the second time: latched, the goal cleared";
  EXPECT_EQ(t.g.load(c + kTimes), 2u);
  EXPECT_EQ(t.g.sload(goal(24)), 2);

  // A reset zeroes the record's times and the shared success count and drops the latch. Whether
  // the suspension goes too depends on the flag: 0x10 leaves it, while 0x100 and 0x8 clear it.
  struct Reset {
    const char* name;
    u32 flags, s532, s540;
    bool reset;
    u32 flags_after;
  } const resets[] = {
      {"0x10 on a launch", 0x10 | kMet | kSuspended, 0x8, 0x100000, true, 0x10 | kSuspended},
      {"0x10 without a launch", 0x10 | kMet | kSuspended, 0x8, 0, false, 0x10 | kMet | kSuspended},
      {"0x20 on the ground", 0x20 | kMet, 0, 0, true, 0x20},
      {"0x20 held", 0x20 | kMet, 0, 0x4, false, 0x20 | kMet},
      {"0x100 also re-arms", 0x120 | kMet | kSuspended, 0, 0, true, 0x120},
      {"0x8 on the fighter acting again", 0x8 | kMet | kSuspended, 0, 0x1, true, 0x8},
      {"0x8 while the fighter is busy", 0x8 | kMet | kSuspended, 0x20, 0x1, false, 0x8 | kMet | kSuspended},
  };
  for (const Reset& r : resets) {
    Goals u;
    const u32 c2 = u.add(0, 31);
    u.g.store(c2 + kFlags, r.flags);
    u.g.store(c2 + kTimes, 3);
    // The last marked fighter is stored by hand because no mark was made here; it is set before
    // the pre-check, which has to tell whether that fighter may act again.
    u.g.store(c2 + kLast, u.f);
    u.g.store(goal(24), 5);
    u.g.store(u.f + k532, r.s532);
    u.g.store(u.f + k540, r.s540);
    const u32 passes = u.g.call(symbols::sym_GoalPrecheck, {c2, u.f});
    EXPECT_EQ(u.g.load(c2 + kFlags), r.flags_after) << r.name;
    // The pre-check passes exactly when the record is not suspended afterwards, so the launch row
    // resets the record and still answers 0.
    EXPECT_EQ(passes, (r.flags_after & kSuspended) == 0 ? 1u : 0u) << r.name;
    EXPECT_EQ(u.g.load(c2 + kTimes), r.reset ? 0u : 3u) << r.name;
    EXPECT_EQ(u.g.load(goal(24)), r.reset ? 0u : 5u) << r.name;
  }
  Goals never;
  const u32 n = never.add(0, 31);
  // A requirement of -1 makes a record that can be marked, suspended and added to the success
  // count, but is never latched.
  never.g.call(symbols::sym_GoalSetRequired, {n, 0xFFFFFFFFu});
  never.g.call(symbols::sym_GoalMark, {n, never.f});
  EXPECT_EQ(never.g.load(n + kTimes), 0u) << "a negative requirement never counts";
  EXPECT_EQ(never.g.load(n + kFlags), kSuspended);
  EXPECT_EQ(never.g.load(goal(24)), 1u);
}

TEST(Goals, TheFinishChecksListTwo) {
  struct Case {
    const char* name;
    std::vector<u32> list2_flags;
    u32 round_flags, state_flags;
    u32 answer;
    bool broadcast;
    u32 successes;
  } const cases[] = {
      {"no list-2 records", {}, 0, 0, 1, true, 6},
      {"a latched record", {kMet}, 0, 0, 1, true, 6},
      {"a record checked now, its test marking", {0x40}, 0x1, 0, 1, true, 7},
      {"a record not met fails", {0x40}, 0, 0, 2, false, 6},
      {"an unchecked record not met fails", {0}, 0x1, 0, 2, false, 6},
      {"0x80 re-arms lists 0 and 1 and goes on", {0x40 | 0x80}, 0, 0, 0, false, 0},
      {"a quiet finish", {kMet}, 0, 0x20, 1, false, 6},
  };
  for (const Case& c : cases) {
    Goals t;
    // List 0 and list 1 records begin latched, so any change to them comes from the finish and
    // shows whether it re-armed them.
    const u32 first = t.add(0, 31);
    t.g.store(first + kFlags, kMet);
    t.g.store(first + kTimes, 4);
    const u32 second = t.add(1, 31);
    t.g.store(second + kFlags, kMet | kSuspended);
    // Starts at 6 to tell three outcomes apart: 6 when nothing was marked, 7 when the finish
    // itself marked a record, 0 when it re-armed.
    t.g.store(goal(24), 6);
    t.g.store(goal(0), c.state_flags);
    for (const u32 flags : c.list2_flags) {
      const u32 r = t.add(2, 1);
      t.param(r, 0, 1);
      // Flag 0x40 lets the finish run the record's test now; without it only an existing latch
      // counts, which is why the row with flags 0 fails although its round flag is set. Adding
      // 0x80 turns a failure into a re-arm with answer 0.
      t.g.store(r + kFlags, flags);
    }
    t.g.store(t.g.battle(kRoundFlags), c.round_flags);
    const u32 block = symbols::sym_GameSysWork + 0x170;
    t.g.store(block, 0x11);
    // Non-zero fillers show whether the message block was written: a loud clear zeroes both words,
    // while state flag 0x20, a failure or a re-arm leaves them alone.
    t.g.store(block + 4, 0x22);
    EXPECT_EQ(t.g.call(symbols::sym_GoalFinish, {t.f}), c.answer) << c.name;
    EXPECT_EQ(t.g.load(block), c.broadcast ? 0u : 0x11u) << c.name;
    EXPECT_EQ(t.g.load(block + 4), c.broadcast ? 0u : 0x22u) << c.name;
    // The answer 0 stands for the re-arm here: both latches and the times go, but the list 1
    // record keeps its suspension.
    const bool rearmed = c.answer == 0;
    EXPECT_EQ(t.g.load(first + kFlags), rearmed ? 0u : kMet) << c.name;
    EXPECT_EQ(t.g.load(first + kTimes), rearmed ? 0u : 4u) << c.name;
    EXPECT_EQ(t.g.load(second + kFlags), rearmed ? kSuspended : kMet | kSuspended) << c.name;
    EXPECT_EQ(t.g.load(goal(24)), c.successes) << c.name;
  }
}

TEST(Goals, TheSuccessLimitFinishesWithoutACompletedList) {
  Goals t;
  t.g.store(goal(28), 3);
  const u32 a = t.add(0, 11);
  t.param(a, 0, 0);
  t.param(a, 1, 0x1);
  // The requirement of 5 is above the four evaluations made here, so the list cannot complete and
  // only the limit can clear the goal.
  t.g.call(symbols::sym_GoalSetRequired, {a, 5});
  const u32 b = t.add(3, 11);
  t.param(b, 0, 0);
  // Bit 0x2 is never set in +532, so this list 3 record is not met and cannot turn the answer into
  // 2.
  t.param(b, 1, 0x2);
  t.g.call(symbols::sym_GoalSetRequired, {b, 5});
  t.g.store(a + kFlags, 0);
  t.g.store(t.f + k540, 0x1);  // may act: every mark re-arms at the next pre-check
  t.g.store(t.f + k532, 0x1);
  EXPECT_EQ(t.evaluate(), 0u);
  EXPECT_EQ(t.evaluate(), 0u);
  EXPECT_EQ(t.g.load(goal(24)), 2u);
  EXPECT_EQ(t.evaluate(), 1u) << "three marks reach the limit";
  // A limit of 0 switches the rule off; it does not mean that zero successes are enough.
  t.g.store(goal(28), 0);
  EXPECT_EQ(t.evaluate(), 0u) << "no limit";
}

TEST(Goals, ClearKeepsTheDisabledMarkingAndResetDoesNot) {
  Goals t;
  // All low bits are set to show which ones the clear keeps: of 0xFF only 0x82 is left.
  t.g.store(goal(0), 0xFF);
  // The filler tells the words the clear writes from those it leaves, such as the chain count at
  // 12.
  for (u32 w = 4; w < 64; w += 4) t.g.store(goal(w), 0x33);
  t.param(t.add(4, 5), 0, 1);
  t.g.store(symbols::sym_GoalEventWord, 9);
  t.g.call(symbols::sym_GoalStateClear, {});
  EXPECT_EQ(t.g.load(goal(0)), 0x82u);
  EXPECT_EQ(t.g.sload(goal(36)), -1);
  for (const u32 w : {16u, 24u, 28u}) EXPECT_EQ(t.g.load(goal(w)), 0u) << w;
  EXPECT_EQ(t.g.load(goal(12)), 0x33u) << "the chain count stays";
  EXPECT_EQ(t.g.load(goal_record(4, 0) + kHandler), 0u);
  EXPECT_EQ(t.g.load(symbols::sym_GoalEventWord), 9u);
  const u32 c = t.add(0, 31);
  t.g.call(symbols::sym_GoalMark, {c, t.f});
  // A mark would normally set the suspension, so flags still at 0 mean the mark was refused.
  EXPECT_EQ(t.g.load(c + kFlags), 0u) << "marking disabled across the clear";

  // The reset copies this word of player entry 4 into goal word 4.
  t.g.store(symbols::sym_GamePlayerEntries + 4 * 440 + 8, 0x1234);
  t.g.call(symbols::sym_GoalStateReset, {});
  EXPECT_EQ(t.g.load(goal(0)), 0u);
  EXPECT_EQ(t.g.sload(goal(20)), -1);
  EXPECT_EQ(t.g.load(goal(4)), 0x1234u);
  EXPECT_EQ(t.g.load(symbols::sym_GoalEventWord), 0u);
  // Covers all five lists, from 64 to 64 + 5 * 544 = 2784, including the record added after the
  // clear. ASSERT stops at the first bad word instead of reporting up to 680 of them.
  for (u32 w = 64; w < 2784; w += 4) ASSERT_EQ(t.g.load(goal(w)), 0u) << w;
}

TEST(Goals, AddingFillsTheFirstFreeRecord) {
  Goals t;
  std::vector<u32> taken;
  for (u32 i = 0; i < 4; ++i) taken.push_back(t.add(3, 2 + i));
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(taken[i], goal_record(3, i));
    EXPECT_EQ(t.g.load(taken[i] + kGoalIndex), 2 + i);
    EXPECT_NE(t.g.load(taken[i] + kHandler), 0u);
    EXPECT_EQ(t.g.load(taken[i] + kRequired), 1u);
  }
  EXPECT_EQ(t.add(3, 2), 0u) << "a full list";
  for (const u32 list : {5u, 0xFFFFFFFFu}) EXPECT_EQ(t.add(list, 2), 0u) << list;
  for (const u32 h : {0u, 35u, 0xFFFFFFFFu, 0x80000000u}) {
    // A bad handler number still returns the record's address, so callers cannot use a non-zero
    // result as proof. The record stays free, which is why each pass gets record 0 again.
    const u32 r = t.add(0, h);
    EXPECT_EQ(r, goal_record(0, 0)) << h;
    EXPECT_EQ(t.g.load(r + kHandler), 0u) << "no handler: the record stays free, " << h;
  }
  t.g.store(t.g.battle(kRoundFlags), 0xFFFFFFFFu);
  EXPECT_EQ(t.evaluate(), 0u) << "a free record is never evaluated";
  const u32 r = t.add(1, 31);
  // Index 23 is the last one accepted. 24 and -1 are dropped; otherwise they would overwrite the
  // first float and the word at +20, the last marked fighter.
  t.g.call(symbols::sym_GoalSetParam, {r, 23, 5});
  t.g.call(symbols::sym_GoalSetParam, {r, 24, 6});
  t.g.call(symbols::sym_GoalSetParam, {r, 0xFFFFFFFFu, 7});
  EXPECT_EQ(t.g.load(r + kGoalParams + 92), 5u);
  EXPECT_EQ(t.g.load(r + kGoalParams + 96), 0u) << "index 24 is the first float";
  EXPECT_EQ(t.g.load(r + kGoalParams - 4), 0u);
  // A null record has to be ignored by both setters. There is nothing to compare, so the check is
  // that the calls return.
  t.g.call(symbols::sym_GoalSetParam, {0, 1, 1});
  t.g.call(symbols::sym_GoalSetRequired, {0, 1});
}

TEST(Goals, TheEventWordTakesTeamZerosEvents) {
  Goals t;
  t.g.call(symbols::sym_GoalNoteEvent, {t.o, 4});
  EXPECT_EQ(t.g.load(symbols::sym_GoalEventWord), 0u) << "team 1";
  t.g.call(symbols::sym_GoalNoteEvent, {t.f, 4});
  EXPECT_EQ(t.g.load(symbols::sym_GoalEventWord), 4u);
  // A null fighter is ignored, and the earlier event 4 stays in place.
  t.g.call(symbols::sym_GoalNoteEvent, {0, 5});
  EXPECT_EQ(t.g.load(symbols::sym_GoalEventWord), 4u);
}

}  // namespace
}  // namespace battle_test
