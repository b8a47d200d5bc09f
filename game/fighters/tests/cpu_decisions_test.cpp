// The computer player's decisions: candidate rolls by level and modifiers, the plan queue with
// its delay, choice, adoption and the script's handshake, and the reactions' inputs.
#include <gtest/gtest.h>

#include <tuple>

#include "cpu_guest.h"

namespace fighters_test {
namespace {

constexpr u32 kThreadRecord = 0;  // offset of the thread record at cpu_thread

struct Plans {
  CpuGuest c;
  u32 state = 0;
  Plans() {
    state = c.create(0);
    c.aim(0, 1);
  }
  u32 entry(size_t i) const { return symbols::sym_cpu_list + static_cast<u32>(20 * i); }
  u32 push(size_t i, u32 urgent = 0) { return c.call(symbols::sym_CpuPlanPush, {state, entry(i), urgent}); }
  void commit() { c.call(symbols::sym_CpuPlanCommit, {c.fighter(0), symbols::sym_cpu_thread}); }
  int32_t step() { return static_cast<int32_t>(c.call(symbols::sym_CpuPlanStep, {c.fighter(0), symbols::sym_cpu_thread})); }
  u32 reg(u32 n) { return c.g.load(symbols::sym_cpu_thread + kThreadRecord + 4 * n); }
  uint8_t current_id() { return static_cast<uint8_t>(c.s(0, kCpuCurrent) >> 24); }
  uint8_t queued() { return c.s8(0, kCpuQueued); }
};

TEST(CpuDecisions, CandidateRollsPassBelowTheLevelThreshold) {
  struct Case {
    int32_t level, mode;
    int16_t percent;       // modifier of condition 1, 0 none
    uint32_t flags;        // situation flags
    uint8_t guards, hits;  // k +10, k +13
    uint16_t conditions;
    int32_t threshold;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0x2, 17664},                 // (144 - 6) x 128, neutral block
      {255, 0, 0, 0, 0, 0, 0x2, 31872},               // (255 - 6) x 128
      {0, 0, 150, 0, 0, 0, 0x2, 17664 + 1536},        // 150 % adds 3072 x 0.5
      {0, 0, 50, 0, 0, 0, 0x2, 17664 - 1536},
      {0, 0, 0, 0x40, 9, 0, 0x1, 17664 + 4 * 1024},   // held attacks: the guard count's term
      {0, 0, 0, 0x8000, 0, 2, 0x1, 17664 - 3 * 1024},  // hit often: the hits' term
      {0, 0, 0, 0x8040, 9, 2, 0x2, 17664},            // without bit 0 no situation terms
      {0, 5, 0, 0, 0, 0, 0x2, 0},                     // mode 5, level 0: below zero, none pass
      {255, 5, 0, 0, 0, 0, 0x2, (240 - 6) * 128},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "level " << k.level << " mode " << k.mode << " percent " << k.percent);
    Plans p;
    p.c.g.store(symbols::sym_GameBattle + 12, static_cast<u32>(k.mode));
    p.c.set_s(0, kCpuLevel, static_cast<u32>(k.level));
    // The six-entry table names condition 1 (when a percent is given) and no other.
    for (u32 e = 32; e < 56; e += 4) p.c.set_s(0, kCpuModifiers + e, 0xFFFFu);
    if (k.percent != 0) p.c.set_s(0, kCpuModifiers + 32, 1u | static_cast<u32>(static_cast<uint16_t>(k.percent)) << 16);
    p.c.set_s(0, kCpuFlags, k.flags);
    p.c.set_s8(0, 336 + 10, k.guards);
    p.c.set_s8(0, 336 + 13, k.hits);
    write_candidates(p.c.g, {{6, 0, k.conditions}});
    int32_t seed = 424242;
    p.c.set_s(0, kCpuSeed, static_cast<u32>(seed));
    CpuRandModel model{seed};
    int passes = 0;
    for (int i = 0; i < 400; ++i) {
      const bool pass = p.c.call(symbols::sym_CpuCandidateRoll, {p.state, p.entry(0)}) != 0;
      const int32_t r = model.next();
      ASSERT_EQ(pass, r < k.threshold) << "draw " << i << " r " << r;
      passes += pass ? 1 : 0;
    }
    if (k.threshold == 0) {
      EXPECT_EQ(passes, 0);
    }
  }
}

TEST(CpuDecisions, ACommittedPlanStartsOnceAndEndsOnceAfterItsEndIsAsked) {
  Plans p;
  write_candidates(p.c.g, {{2, 0, 0, 0, 0, 1, 3, 7}});
  EXPECT_EQ(p.push(0), 0u);
  EXPECT_EQ(p.queued(), 1);
  p.commit();
  EXPECT_EQ(p.current_id(), 7);
  EXPECT_EQ(p.reg(2), 7u);
  EXPECT_EQ(p.queued(), 0);
  EXPECT_EQ(p.c.s(0, kCpuPlanFlags) & 0x5u, 0x5u);
  // Frame by frame: 1 once, then 0 until the end is asked, then -1 once.
  const int32_t expected[] = {1, 0, 0, -1, 0};
  for (int frame = 0; frame < 5; ++frame) {
    if (frame == 3) p.c.call(symbols::sym_CpuPlanRequestEnd, {p.c.fighter(0)});
    EXPECT_EQ(p.step(), expected[frame]) << "frame " << frame;
    EXPECT_EQ(p.reg(21), static_cast<u32>(expected[frame])) << "frame " << frame;
  }
  EXPECT_EQ(p.current_id(), 255);
  EXPECT_EQ(static_cast<uint8_t>(p.c.s(0, kCpuPrevious) >> 24), 7);
  EXPECT_NE(p.c.s(0, kCpuPlanFlags) & 0x8u, 0u);  // just ended, until the next commit
  p.commit();
  EXPECT_EQ(p.c.s(0, kCpuPlanFlags) & 0x8u, 0u);
}

TEST(CpuDecisions, TheQueueMergesSameIdsAndTheChoiceNeedsABetterPlan) {
  Plans p;
  write_candidates(p.c.g, {{2, 0, 0, 0, 0, 1, 5, 7}, {2, 0, 0, 0, 0, 1, 9, 7}, {2, 0, 0, 0, 0, 1, 3, 8},
                           {2, 0, 0, 0, 0, 1, 6, 9}, {2, 0, 0, 0, 0, 0x9, 1, 10}});
  p.push(0);
  p.commit();  // plan 7 of priority 5 is current
  ASSERT_EQ(p.current_id(), 7);
  // The same id is never adopted again, though its queued entry takes the higher priority.
  p.push(1);
  EXPECT_EQ(p.c.s(0, kCpuQueue) >> 16 & 0xFF, 9u);
  p.push(2);  // priority 3: below the current plan's
  p.commit();
  EXPECT_EQ(p.current_id(), 7);
  p.push(2);
  p.push(3);  // priority 6 passes the bar
  p.commit();
  EXPECT_EQ(p.current_id(), 9);
  EXPECT_EQ(p.reg(2), 9u);
  p.push(4);  // urgent, priority 1: always eligible
  p.commit();
  EXPECT_EQ(p.current_id(), 10);
}

TEST(CpuDecisions, AHeldCommitLetsTheQueueFillToSixteen) {
  Plans p;
  std::vector<CpuCandidateSpec> entries = {{2, 0, 0, 0, 0, 0x3, 1, 1}};
  for (uint8_t id = 2; id < 20; ++id) entries.push_back({2, 0, 0, 0, 0, 1, 9, id});
  write_candidates(p.c.g, entries);
  p.push(0);
  p.commit();
  ASSERT_NE(p.c.s(0, kCpuPlanFlags) & 0x20u, 0u);
  for (size_t i = 1; i < entries.size(); ++i) p.push(i);
  EXPECT_EQ(p.queued(), 16);
  p.commit();  // held: nothing changes
  EXPECT_EQ(p.current_id(), 1);
  EXPECT_EQ(p.queued(), 16);
}

TEST(CpuDecisions, DelaysShrinkWithTheLevelAndUrgentPlansCancelThem) {
  Plans p;
  // Delay 1 stays 1; 20 at level 240 falls to 1; 40 at level 0 loses only the draw.
  p.c.set_s(0, kCpuLevel, 240);
  p.c.set_s(0, kCpuSeed, 5);
  EXPECT_EQ(p.c.call(symbols::sym_CpuPlanDelay, {p.state, 1}), 1u);
  EXPECT_EQ(p.c.call(symbols::sym_CpuPlanDelay, {p.state, 0}), 0u);
  EXPECT_EQ(p.c.call(symbols::sym_CpuPlanDelay, {p.state, 20}), 1u);
  p.c.set_s(0, kCpuLevel, 0);
  CpuRandModel model{static_cast<int32_t>(p.c.s(0, kCpuSeed))};
  EXPECT_EQ(p.c.call(symbols::sym_CpuPlanDelay, {p.state, 40}), static_cast<u32>(40 - model.range(0, 16)));
  // A delayed plan is adopted only once its delay has run down.
  write_candidates(p.c.g, {{2, 0, 0, 4, 5, 1, 2, 3}, {2, 0, 0, 0, 0, 0x9, 1, 4}, {2, 0, 0, 9, 30, 1, 2, 5}});
  model = CpuRandModel{static_cast<int32_t>(p.c.s(0, kCpuSeed))};
  const int32_t delay = std::max(1, 5 - model.range(0, 16));
  p.push(0);
  EXPECT_EQ(static_cast<int16_t>(p.c.s16(0, kCpuDelay)), delay);
  for (int32_t frame = 1; frame < delay; ++frame) {
    p.commit();
    EXPECT_EQ(p.current_id(), 255) << "frame " << frame;
    p.push(0);
  }
  p.commit();
  EXPECT_EQ(p.current_id(), 3);
  // An urgent plan cancels a running delay; after it no entry of the pass starts one.
  p.push(2);
  EXPECT_NE(p.c.s(0, kCpuPlanFlags) & 0x10u, 0u);
  EXPECT_EQ(p.push(1), 1u);
  EXPECT_EQ(p.c.s(0, kCpuPlanFlags) & 0x10u, 0u);
  EXPECT_EQ(p.c.s16(0, kCpuDelay), 0u);
  p.c.set_s(0, kCpuQueued & ~3u, 0);
  p.push(2, 1);
  EXPECT_EQ(p.c.s16(0, kCpuDelay), 0u);
}

TEST(CpuDecisions, ACandidateListWithoutItsEndStopsAfter256Entries) {
  for (auto [entries, ended, examined] : {std::tuple{10, true, 10}, std::tuple{300, false, 256}, std::tuple{256, true, 256}}) {
    SCOPED_TRACE(entries);
    Plans p;
    p.c.set_word(1, 532, 0x400);  // kind 6 rolls once for every entry it examines
    const u32 list = symbols::sym_cpu_list;
    for (int i = 0; i < 300; ++i) {
      for (u32 w = 0; w < 20; w += 4) p.c.g.store(list + 20 * i + w, 0);
      p.c.g.store(list + 20 * i + 4, i < entries ? 6u : 64u);
    }
    if (!ended) {
      for (int i = entries; i < 300; ++i) p.c.g.store(list + 20 * i + 4, 6);
    }
    constexpr int32_t kSeed = 99;
    p.c.set_s(0, kCpuSeed, kSeed);
    p.c.call(symbols::sym_CpuTestCandidates, {p.c.fighter(0), p.state, list});
    CpuRandModel m{kSeed};
    for (int i = 0; i < examined; ++i) m.next();
    EXPECT_EQ(static_cast<int32_t>(p.c.s(0, kCpuSeed)), m.seed);
  }
}

// Fighter 0 a computer fighter, fighter 1 its opponent attacking within reach.
struct Duel {
  CpuGuest c;
  Duel(int32_t level) {
    c.create(0);
    c.aim(0, 1);
    c.aim(1, 0);
    c.set_s(0, kCpuLevel, static_cast<u32>(level));
    FighterObject f = c.read(0), o = c.read(1);
    f.position[0] = 0.0f, o.position[0] = 1.0f;
    c.write(0, f);
    c.write(1, o);
  }
  u32 react(u32 mode) { return c.call(symbols::sym_CpuReact, {c.fighter(0), mode}); }
};

TEST(CpuDecisions, TheEscapeRollNeverSucceedsBelowLevel32) {
  for (int32_t level : {0, 15, 31, 32, 255}) {
    Duel d(level);
    int escapes = 0;
    for (int32_t seed = 0; seed < 300; ++seed) {
      d.c.set_s(0, kCpuSeed, static_cast<u32>(seed * 7919));
      d.c.set_word(0, 532, 0x2000000);
      d.c.set_word(1, 560, 0x400);
      d.c.set_s(0, kCpuFlags, 0);
      d.c.set_s(0, kCpuButtons, 0);
      const u32 answer = d.react(3);
      if ((d.c.s(0, kCpuButtons) & 0x38u) == 0x38u) {
        ++escapes;
        EXPECT_EQ(answer, 0u);
      }
      EXPECT_NE(d.c.s(0, kCpuFlags) & 0x20000000u, 0u);  // rolled once
      EXPECT_EQ(d.react(3), 1u);                           // and not again
    }
    if (level < 32) {
      EXPECT_EQ(escapes, 0) << "level " << level;
    } else {
      EXPECT_GT(escapes, 0) << "level " << level;
    }
  }
}

TEST(CpuDecisions, ReactionsPressByTheirSubStates) {
  // Mash: sub-state 1 with draw x gives 0x20, 0x40, 0x10 and then stays at 2.
  {
    Duel d(255);
    d.c.set_word(0, 532, 0x200000);
    constexpr int32_t kSeed = 77;
    d.c.set_s(0, kCpuSeed, kSeed);
    CpuRandModel m{kSeed};
    const int32_t r = m.next();
    const bool mash = r < 248 * 128;
    const int32_t x = mash ? m.range(0, 3) : 0;
    EXPECT_EQ(d.react(2), 1u);
    const u32 pressed = d.c.s(0, kCpuButtons) & 0x70u;
    EXPECT_EQ(pressed, mash ? (x == 0 ? 0x20u : x == 1 ? 0x40u : 0x10u) : 0u);
    EXPECT_EQ(d.c.s16(0, kCpuSubState), 2u);
    d.c.set_word(0, 532, 0);
    EXPECT_EQ(d.react(2), 0u);
    EXPECT_EQ(d.c.s(0, kCpuButtons), 0x40000000u);
  }
  // Landing: a grounded hit without descending releases; mode 1 holds while hit and down.
  {
    Duel d(128);
    d.c.set_word(0, 532, 0x100001);
    EXPECT_EQ(d.react(1), 1u);
    EXPECT_EQ(d.c.s(0, kCpuButtons), 0x40000000u);
    d.c.set_word(0, 532, 0);
    EXPECT_EQ(d.react(1), 0u);
    // Falling while hit with +548 0x9C000: sub-state 1 or 3 by the draw against c.
    d.c.set_word(0, 532, 0x100008);
    d.c.set_word(0, 540, 0x8);
    d.c.set_word(0, 548, 0x8000);
    constexpr int32_t kSeed = 3;
    d.c.set_s(0, kCpuSeed, kSeed);
    CpuRandModel m{kSeed};
    const int32_t c = 136 * 128;  // level 128: row 8 of the mash table
    const int32_t r = m.next();
    EXPECT_EQ(d.react(1), 1u);
    EXPECT_EQ(d.c.s16(0, kCpuSubState), r < c ? 1u : 3u);
  }
}

TEST(CpuDecisions, TheDefenceGuardsAnAttackWithinReach) {
  Duel d(128);
  write_candidates(d.c.g, {{2}});
  d.c.call(symbols::sym_CpuStart, {d.c.fighter(0), symbols::sym_cpu_words, symbols::sym_cpu_list});
  // The opponent attacks with its window open, aimed at the fighter, one unit away.
  d.c.set_word(1, 532, 0x2000);
  d.c.g.store(d.c.fighter(1) + 3268, 0x1);
  d.c.set_s(0, kCpuFlags, 0x800 | 0x10);
  FighterObject f = d.c.read(0);
  f.status[kFighterStatus540] = 0;
  d.c.write(0, f);
  d.c.g.store(d.c.state(0) + 336 + 40, bits(1.0f));
  EXPECT_EQ(d.react(0), 1u);
  EXPECT_EQ(d.c.s(0, kCpuButtons) & 0x4u, 0x4u);
  // Without the go-ahead flag the reaction holds with the pad released.
  d.c.set_s(0, kCpuFlags, 0x10);
  EXPECT_EQ(d.react(0), 1u);
  EXPECT_EQ(d.c.s(0, kCpuButtons), 0x40000000u);
  // Far away and not attacking: no reaction.
  d.c.set_word(1, 532, 0);
  d.c.g.store(d.c.fighter(1) + 3268, 0);
  EXPECT_EQ(d.react(0), 0u);
}

TEST(CpuDecisions, CountersNeedTheirPermissionsLevelAndGauge) {
  Duel d(128);
  FighterObject f = d.c.read(0);
  f.gauge = 1.0f;
  d.c.write(0, f);
  d.c.g.store(d.c.state(0) + 336 + 40, bits(1.0f));
  // Counter B: guarding (+532 0x20000) with permission 0x1000000 presses 0x68.
  d.c.set_word(0, 532, 0x20000);
  d.c.set_word(1, 532, 0);
  d.c.set_s(0, kCpuFlags, 0x1000000 | 0x800000 | 0x8000000);
  EXPECT_EQ(d.react(0), 0u);
  EXPECT_EQ(d.c.s(0, kCpuButtons) & 0x68u, 0x68u);
  EXPECT_EQ(d.c.s(0, kCpuFlags) & 0x9800000u, 0u);
  // Below level 128 nothing is pressed.
  d.c.set_s(0, kCpuLevel, 127);
  d.c.set_s(0, kCpuFlags, 0x1000000);
  d.react(0);
  EXPECT_EQ(d.c.s(0, kCpuButtons) & 0x68u, 0u);
}

}  // namespace
}  // namespace fighters_test
