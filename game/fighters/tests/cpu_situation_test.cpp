// The situation pass: what the computer player counts of a hand-driven opponent, its windows
// of repeated moves, its hits by level, guard patience and the nearest shot.
#include <gtest/gtest.h>

#include <cmath>

#include "cpu_guest.h"

namespace fighters_test {
namespace {

constexpr u32 kK = 336;  // the situation record in the state

// A computer fighter 0 at the origin facing fighter 1, an empty behaviour list, level from the
// player entry's adjustment (game mode 0 gives base 0).
struct Situation {
  CpuGuest c;
  explicit Situation(int32_t level) {
    c.create(0);
    c.aim(0, 1);
    c.aim(1, 0);
    c.g.store(symbols::sym_GamePlayerEntries + 344, static_cast<u32>(level));
    write_candidates(c.g, {});
    c.call(symbols::sym_CpuStart, {c.fighter(0), symbols::sym_cpu_words, symbols::sym_cpu_list});
  }
  void pass() { c.call(symbols::sym_CpuSituationPass, {c.fighter(0)}); }
  u32 flags() { return c.s(0, kCpuFlags); }
  u32 k(u32 offset) { return c.s(0, kK + offset); }
  uint8_t k8(u32 offset) { return c.s8(0, kK + offset); }
  float kf(u32 offset) { return c.g.real(c.state(0) + kK + offset); }
  void opponent(u32 w532, u32 w540, u32 w560, int32_t action, float x, float z) {
    FighterObject o = c.read(1);
    o.status[kFighterStatus532] = w532;
    o.status[kFighterStatus540] = w540;
    o.status[kFighterStatus560] = w560;
    o.action = action;
    o.position[0] = x, o.position[2] = z;
    c.write(1, o);
  }
};

TEST(CpuSituation, TheCountsOfAHandDrivenOpponentFollowTheModel) {
  Situation s(0);
  CpuStepModel model({}, 0, 0);  // no candidates: the pass draws nothing
  const CpuSceneFighter self{};   // at the origin, doing nothing
  int32_t guards = 0, frames_0x20 = 0;
  constexpr int32_t kActions[] = {144, 145, 147, 148, 10, 55};
  for (int frame = 0; frame < 200; ++frame) {
    SCOPED_TRACE(frame);
    const bool guarding = frame % 13 == 0, crouching = frame % 26 == 0, hit = frame % 50 == 49;
    const bool deciding = frame % 9 < 2, action55 = frame % 17 == 3 || frame % 17 == 4;
    const int32_t action = action55 ? 55 : kActions[(frame / 9) % 5];
    const u32 o532 = (crouching ? 0x2u : 0u) | (action55 ? 0x20000u : 0u);
    const u32 o540 = (guarding ? 0x800u : 0u) | (deciding ? 0x80000u : 0u) | (hit ? 0x200u : 0u);
    const u32 o560 = frame % 5 == 0 ? 0x20u : 0u;
    const float x = 3.0f + std::sin(0.1f * static_cast<float>(frame)), z = 0.5f;
    s.opponent(o532, o540, o560, action, x, z);
    s.pass();
    CpuSceneFighter o{};
    o.s532 = o532, o.s540 = o540, o.s560 = o560, o.action = action, o.position[0] = x, o.position[2] = z;
    model.situation_pass(self, o);
    const CpuSceneFrame m = model.frame();
    ASSERT_EQ(s.flags(), m.flags);
    ASSERT_EQ(s.k8(11), m.attack_count);
    ASSERT_EQ(static_cast<int32_t>(s.k(56)), m.guards_standing);
    ASSERT_EQ(static_cast<int32_t>(s.k(60)), m.guards_crouching);
    ASSERT_EQ(static_cast<int32_t>(s.k(64)), m.guards_and_attacks);
    ASSERT_EQ(static_cast<int32_t>(s.k(68)), m.frames_0x20);
    ASSERT_EQ(static_cast<int32_t>(s.k(76)), m.moves_a);
    ASSERT_EQ(static_cast<int32_t>(s.k(80)), m.moves_b);
    ASSERT_EQ(s.kf(40), m.opponent_flat);
    ASSERT_EQ(s.kf(28), 0.0f);
    ASSERT_FALSE(model.unmodelled);
    guards = m.guards_and_attacks, frames_0x20 = m.frames_0x20;
  }
  EXPECT_GT(guards, 20);  // the script exercised every counter
  EXPECT_GT(frames_0x20, 30);
}

// The opponent decides for action 144 on the given frames of a run of `frames`.
u32 repeat_flags(const std::vector<int>& decisions, int frames) {
  Situation s(0);
  u32 seen = 0;
  for (int frame = 0; frame < frames; ++frame) {
    const bool decides = std::find(decisions.begin(), decisions.end(), frame) != decisions.end();
    s.opponent(0, decides ? 0x80000u : 0u, 0, 144, 2.0f, 0.0f);
    s.pass();
    seen |= s.flags();
  }
  return seen;
}

TEST(CpuSituation, ThreeRepeatsInOneWindowAreNoticedTwoPerWindowNever) {
  EXPECT_NE(repeat_flags({2, 10, 20}, 31) & 0x40000u, 0u);
  std::vector<int> two_each;
  for (int window = 0; window < 6; ++window) two_each.push_back(31 * window + 3), two_each.push_back(31 * window + 20);
  EXPECT_EQ(repeat_flags(two_each, 31 * 6) & 0x40000u, 0u);
  // Held decisions count once: the latch waits for the bit to clear.
  std::vector<int> held;
  for (int f = 2; f < 25; ++f) held.push_back(f);
  EXPECT_EQ(repeat_flags(held, 31) & 0x40000u, 0u);
}

TEST(CpuSituation, HitsTakenRaiseTheirFlagsByLevel) {
  for (auto [level, n] : {std::pair{255, 1}, std::pair{0, 16}, std::pair{100, 2}}) {
    SCOPED_TRACE(level);
    Situation s(level);
    for (int hit = 1; hit <= 10 * n + 1; ++hit) {
      s.c.set_word(0, 540, 0x200);
      s.pass();
      ASSERT_EQ(s.k8(13), hit);
      ASSERT_EQ((s.flags() & 0x8000u) != 0, hit > 5 * n) << "hit " << hit;
      ASSERT_EQ((s.flags() & 0x10000u) != 0, hit > 10 * n) << "hit " << hit;
      EXPECT_EQ(s.c.s(0, kCpuButtons), 0x40000000u);  // each hit resets the pad
    }
  }
}

TEST(CpuSituation, GuardPatienceRunsOutBelowLevel192) {
  for (auto [level, allowance] : {std::pair{0, 0}, std::pair{100, 4}, std::pair{200, 8}, std::pair{255, 10}}) {
    SCOPED_TRACE(level);
    Situation s(level);
    s.c.set_s(0, kCpuLevel, static_cast<u32>(level));
    s.c.set_word(0, 540, 0x900);
    int impatient_at = -1;
    for (int guard = 1; guard <= 40; ++guard) {
      s.c.call(symbols::sym_CpuGuardPatience, {s.c.fighter(0), s.c.state(0), s.c.state(0) + kK});
      if (impatient_at < 0 && (s.flags() & 0x20u) != 0) impatient_at = guard;
    }
    EXPECT_EQ(static_cast<int32_t>(s.k(100)), allowance);
    if (level >= 192) {
      EXPECT_EQ(impatient_at, -1);  // s = level / 16 + 1 reaches 13
    } else {
      EXPECT_EQ(impatient_at, allowance + 1);
      EXPECT_GT(static_cast<int32_t>(s.k(104)), 0);
    }
  }
}

TEST(CpuSituation, TheNearestShotOfTheOpponentIsMeasuredFromTheBodyNode) {
  Situation s(0);
  s.c.call(symbols::sym_cpu_body_node, {s.c.fighter(0), 0, 0, 100, 0});
  // Fighter 1 at (2, 0, 0); its shot at (1, 1, 1): 1.414 from the node at (0, 1, 0).
  s.opponent(0, 0, 0, 0, 2.0f, 0.0f);
  const u32 shot = symbols::sym_cpu_shots;
  for (int i = 0; i < 3; ++i) s.c.g.store(shot + 1012 + 4 * i, bits(1.0f));
  s.c.g.store(shot + 100 + 236, 77);  // the tag
  s.c.g.store(shot + 100 + 56, 3);    // the word
  s.c.call(symbols::sym_cpu_link_shot, {s.c.fighter(1), shot});
  s.pass();
  EXPECT_FLOAT_EQ(s.kf(28), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(s.kf(32), std::sqrt(2.0f));  // on the ground plane from the position
  EXPECT_FLOAT_EQ(s.kf(108), std::sqrt(0.5f));  // 45 degrees off the line to the opponent
  EXPECT_EQ(s.k(132), 77u);
  EXPECT_EQ(s.k(136), 3u);
  EXPECT_NE(s.flags() & 0x1000u, 0u);
  EXPECT_EQ(s.flags() & 0x2000u, 0u);  // it appeared: closer than nothing
  // The shot comes closer, then moves off.
  s.c.g.store(shot + 1012, bits(0.5f));
  s.pass();
  EXPECT_EQ(s.flags() & 0x2000u, 0u);
  s.c.g.store(shot + 1012, bits(1.5f));
  s.pass();
  EXPECT_NE(s.flags() & 0x2000u, 0u);
  // Beyond 100 units the shot is measured but not taken: the distance reads 100 (the outputs
  // stay cleared, so the fighter must stand off the origin for the angle to be taken).
  s.c.g.store(shot + 1012, bits(500.0f));
  s.c.g.store(s.c.fighter(0) + 1280, bits(-1.0f));
  s.pass();
  EXPECT_FLOAT_EQ(s.kf(28), 100.0f);
}

// Shots made from the shot pool into the opponent's list: the nearest is measured, a freed
// one is gone from the list the pass walks.
TEST(CpuSituation, TheNearestShotOfThePoolIsMeasuredUntilItIsFreed) {
  Situation s(0);
  s.c.call(symbols::sym_cpu_body_node, {s.c.fighter(0), 0, 0, 100, 0});
  s.opponent(0, 0, 0, 0, 2.0f, 0.0f);
  const u32 near = s.c.call(symbols::sym_cpu_pool_shot, {s.c.fighter(1)});
  const u32 far = s.c.call(symbols::sym_cpu_pool_shot, {s.c.fighter(1)});
  ASSERT_NE(near, 0u);
  ASSERT_NE(far, 0u);
  ASSERT_NE(near, far);
  const auto place = [&](u32 shot, float x, float y, float z) {
    s.c.g.store(shot + 1012, bits(x));
    s.c.g.store(shot + 1016, bits(y));
    s.c.g.store(shot + 1020, bits(z));
  };
  place(near, 1.0f, 1.0f, 1.0f);  // 1.414 from the node at (0, 1, 0)
  place(far, 0.0f, 1.0f, 5.0f);
  EXPECT_EQ(s.c.call(symbols::sym_CpuHasShots, {s.c.fighter(1)}), 1u);
  s.pass();
  EXPECT_FLOAT_EQ(s.kf(28), std::sqrt(2.0f));
  EXPECT_NE(s.flags() & 0x1000u, 0u);
  s.c.call(symbols::sym_ShotFree, {near});
  s.pass();
  EXPECT_FLOAT_EQ(s.kf(28), 5.0f);
  EXPECT_NE(s.flags() & 0x2000u, 0u) << "the nearest now lies farther: not closer";
  s.c.call(symbols::sym_ShotFree, {far});
  s.pass();
  EXPECT_EQ(s.kf(28), 0.0f);
  EXPECT_EQ(s.flags() & 0x1000u, 0u);
  EXPECT_EQ(s.c.call(symbols::sym_CpuHasShots, {s.c.fighter(1)}), 0u);
}

}  // namespace
}  // namespace fighters_test
