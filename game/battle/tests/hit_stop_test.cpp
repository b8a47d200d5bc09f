// Hit-stop queued, pulled and counted down by the control pass; the stop counters' delays;
// the wait on holds; the stop queries.
#include <gtest/gtest.h>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Drives the guest's hit-stop routines on hand-built objects and checks the words they leave in
// memory. A stop first sits in a pending word of the victim, indexed by the source's slot; the
// control pass pulls it into the running counter and lowers that counter by one a pass. Two
// further counters, A and B, have pending and delay words of their own. Passes build on the state
// left by the one before, so their order matters, and separate cases start from a new guest.
constexpr u32 kOutOfPlay = 19;

// Three objects: the source in team list 0 (slot 0), two victims in list 1 (slots 1, 2), all
// out of play so that the pass only counts.
struct StopField {
  BattleGuest g;
  u32 source, a, b;
  StopField() {
    source = g.add(0, 0);
    a = g.add(1, 1);
    b = g.add(2, 1);
    for (u32 f : {source, a, b}) {
      g.store(f + kAction, kOutOfPlay);
      g.store(f + 8, static_cast<u32>(-1));
    }
  }
  // One word per source slot, 4 bytes apart, so stops from slots 0 and 2 can wait on the same
  // object at once.
  u32 pending(u32 f, u32 slot) { return g.load(f + kPendingHitStop + 4 * slot); }
  void pass() { g.call(symbols::sym_BtlControlPass, {}); }
};

struct QueueCase {
  const char* name;
  int32_t team;
  u32 flags;
  bool source_gets, victims_get;
};

TEST(HitStop, QueueFillsThePendingWordOfTheSourceSlot) {
  // The source is alone in list 0, so flag 2, which skips the source, and flag 4, which skips its
  // list, expect the same row.
  const QueueCase cases[] = {
      {"all lists", -1, 0, true, true},
      {"the source skipped", -1, 2, false, true},
      {"the source's list skipped", -1, 4, false, true},
      {"list 0 only", 0, 0, true, false},
      {"list 1 only", 1, 0, false, true},
  };
  for (const QueueCase& c : cases) {
    // Built per case because the pending, flag and imposed words written by one call would
    // otherwise show up in the next.
    StopField f;
    f.g.call(symbols::sym_BtlQueueHitStop, {f.source, static_cast<u32>(c.team), 12, c.flags});
    EXPECT_EQ(f.pending(f.source, 0), c.source_gets ? 12u : 0u) << c.name;
    EXPECT_EQ(f.pending(f.a, 0), c.victims_get ? 12u : 0u) << c.name;
    EXPECT_EQ(f.pending(f.b, 0), c.victims_get ? 12u : 0u) << c.name;
    EXPECT_EQ(f.g.load(f.a + kHitStopFlags), c.victims_get ? c.flags : 0u) << c.name;
    EXPECT_EQ(f.g.load(f.source + k564) & 1, 1u) << c.name << ": the source imposes";
    EXPECT_EQ(f.g.load(f.source + kImposed), 12u) << c.name;
  }
}

// The second call replaces the victim's pending 12 with 20 but leaves the source's imposed word at
// 12, so the two can differ after repeated queuing.
TEST(HitStop, ImposedHitStopKeepsItsFirstValue) {
  StopField f;
  f.g.call(symbols::sym_BtlQueueHitStop, {f.source, 1, 12, 0});
  f.g.call(symbols::sym_BtlQueueHitStop, {f.source, 1, 20, 0});
  EXPECT_EQ(f.g.load(f.source + kImposed), 12u);
  EXPECT_EQ(f.pending(f.a, 0), 20u);
}

TEST(HitStop, TheLowerSlotIsPulledFirstAndTheOtherAfterItRunsOut) {
  StopField f;
  f.g.store(f.a + kPendingHitStop + 4 * 2, 3);
  f.g.store(f.a + kPendingHitStop + 4 * 0, 2);
  // The pulling pass does not count: the value 2 arrives whole and drops to 1 only on the next
  // pass.
  f.pass();
  EXPECT_EQ(f.g.load(f.a + kHitStop), 2u) << "slot 0's value";
  EXPECT_EQ(f.pending(f.a, 0), 0u);
  EXPECT_EQ(f.pending(f.a, 2), 3u);
  const u32 want[] = {1, 3, 2, 1, 0};  // runs down, then slot 2's value on the pass it reaches 0
  for (u32 w : want) {
    f.pass();
    EXPECT_EQ(f.g.load(f.a + kHitStop), w);
  }
}

TEST(HitStop, AnImposerWaitingOnAHoldBlocksThePullUpToTheFirstEmptySlot) {
  for (const bool gap : {false, true}) {
    BattleGuest g;
    const u32 victim = g.add(0, 0);
    g.add(1, 1);
    const u32 waiting = g.add(2, 1);
    if (gap) g.store(symbols::sym_ObjectSlotTable + 8 * 1, 0);  // slot 1 empty
    g.store(waiting + k564, 1);
    g.store(waiting + kState, 0x400000);
    g.store(victim + kPendingHitStop + 4 * 2, 5);
    // Called directly, so no counting follows. Without the gap the scan reaches slot 2, whose
    // object imposes (bit 0x1) and waits on a hold (0x400000), and nothing is pulled; with slot 1
    // empty it ends earlier and the 5 goes through.
    g.call(symbols::sym_ChrHitStopPull, {victim});
    EXPECT_EQ(g.load(victim + kHitStop), gap ? 5u : 0u) << (gap ? "the scan stops at the empty slot" : "blocked");
  }
}

TEST(HitStop, CompanionsTakeTheHitStopWhenLiveOrAlways) {
  for (const u32 always : {0u, 0x2000000u}) {
    BattleGuest g;
    const u32 owner = g.add(0, 0), next = g.add(1, 0), last = g.add(2, 0);
    g.store(owner + kNextCompanion, next);
    g.store(owner + kLastCompanion, last);
    g.store(last + kState, 0x80);  // removed
    // 0x2 is the others' mark; 0x2000000 makes even the removed last companion take the 7, and the
    // pull uses the bit up.
    g.store(owner + k564, always | 0x2);
    g.store(owner + kPendingHitStop, 7);
    g.call(symbols::sym_ChrHitStopPull, {owner});
    EXPECT_EQ(g.load(owner + kHitStop), 7u);
    EXPECT_EQ(g.load(next + kHitStop), 7u);
    EXPECT_EQ(g.load(last + kHitStop), always != 0 ? 7u : 0u);
    EXPECT_EQ(g.load(owner + k564), 0u) << "the always bit and the others' mark cleared";
  }
}

TEST(HitStop, APendingStopWithDelayTwoStartsOnTheThirdPass) {
  StopField f;
  f.g.store(f.a + kStopAPending, 9);
  f.g.store(f.a + kStopADelay, 2);
  f.g.store(f.a + kStopBPending, 4);
  // A delay of n leaves n empty passes and the value appears whole on pass n + 1: 9 with delay 2
  // shows on pass 3, 4 with delay 0 on pass 1.
  const u32 stop_a[] = {0, 0, 9, 8};
  const u32 stop_b[] = {4, 3, 2, 1};
  for (u32 i = 0; i < 4; ++i) {
    f.pass();
    EXPECT_EQ(f.g.load(f.a + kStopA), stop_a[i]) << "pass " << i + 1;
    EXPECT_EQ(f.g.load(f.a + kStopB), stop_b[i]) << "pass " << i + 1;
  }
  EXPECT_EQ(f.g.call(symbols::sym_BtlAnyStopCounter, {}), 1u);
  f.g.store(f.a + kState, 0x80000);
  EXPECT_EQ(f.g.call(symbols::sym_BtlAnyStopCounter, {}), 0u) << "an object without input does not count";
}

TEST(HitStop, EachPendingStopWaitsForItsOwnDelay) {
  struct Case {
    u32 a_pending, a_delay, b_pending, b_delay;
    u32 stop_a[4], stop_b[4];
  };
  // One counter runs while the other still waits; in the last row B is down to 1 when A's 2
  // arrives on pass 4.
  const Case cases[] = {
      {3, 0, 5, 1, {3, 2, 1, 0}, {0, 5, 4, 3}},
      {3, 1, 5, 0, {0, 3, 2, 1}, {5, 4, 3, 2}},
      {2, 3, 2, 2, {0, 0, 0, 2}, {0, 0, 2, 1}},
  };
  for (const Case& c : cases) {
    StopField f;
    f.g.store(f.a + kStopAPending, c.a_pending);
    f.g.store(f.a + kStopADelay, c.a_delay);
    f.g.store(f.a + kStopBPending, c.b_pending);
    f.g.store(f.a + kStopBDelay, c.b_delay);
    for (u32 i = 0; i < 4; ++i) {
      f.pass();
      EXPECT_EQ(f.g.load(f.a + kStopA), c.stop_a[i]) << "delays " << c.a_delay << "/" << c.b_delay << " pass " << i + 1;
      EXPECT_EQ(f.g.load(f.a + kStopB), c.stop_b[i]) << "delays " << c.a_delay << "/" << c.b_delay << " pass " << i + 1;
    }
    EXPECT_EQ(f.g.load(f.a + kStopAPending) | f.g.load(f.a + kStopBPending), 0u) << "both taken";
  }
}

TEST(HitStop, TheWaitOnHoldsEndsOnceNeitherHeldObjectBlocks) {
  StopField f;
  f.g.store(f.a + kState, 0x400000);
  f.g.store(f.a + kStopA, 50);
  f.g.store(f.a + kHoldWords, f.b);
  f.g.store(f.b + k532, 0x1000000);
  f.pass();
  EXPECT_EQ(f.g.load(f.a + kState) & 0x400000, 0x400000u) << "the first held object blocks";
  EXPECT_EQ(f.g.load(f.a + kStopA), 49u);
  // With the block gone the next pass ends the wait outright: stop A goes from 49 to 0, not to 48,
  // and the hold word is cleared.
  f.g.store(f.b + k532, 0);
  f.pass();
  EXPECT_EQ(f.g.load(f.a + kState) & 0x400000, 0u);
  EXPECT_EQ(f.g.load(f.a + kStopA), 0u) << "stop A ends with the wait";
  EXPECT_EQ(f.g.load(f.a + kHoldWords), 0u);
}

TEST(HitStop, OthersInHitStopAreMarkedAndTheQueriesSeeThem) {
  StopField f;
  EXPECT_EQ(f.g.call(symbols::sym_BtlAnyHitStop, {}), 0u);
  f.g.store(f.b + kHitStop, 3);
  EXPECT_EQ(f.g.call(symbols::sym_BtlAnyHitStop, {}), 1u);
  f.pass();
  EXPECT_EQ(f.g.load(f.a + k564) & 2, 2u);
  EXPECT_EQ(f.g.load(f.b + k564) & 2, 0u) << "not for the one in hit-stop";
  EXPECT_EQ(f.g.load(f.b + kHitStop), 2u);
  f.g.call(symbols::sym_BtlClearHitStop, {1});
  EXPECT_EQ(f.g.load(f.b + kHitStop), 0u);
  EXPECT_EQ(f.g.call(symbols::sym_BtlAnyHitStop, {}), 0u);
}

}  // namespace
}  // namespace battle_test
