// The streak on the recompiled code: its delay counted by the draw passes, the B-spline
// points each pass adds to its ring, its fade, its kills, and the disc, band and cap it draws.
#include <cmath>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

// The pool holds 50 streaks, as the last test counts.
constexpr u32 kPoolStreak = 4;
// EftStreak words, from the record (one word before the task's work area).
constexpr u32 kStreakKindFlags = 4, kStreakState = 12, kNodeMatrix = 68, kPositions = 72, kPendingMark = 80,
              kStreakCount = 114, kStreakNewest = 116, kStreakLife = 124, kWidth = 136, kStreakAlpha = 144;

// A streak block: 4 frames of 2 sub-steps, delay 2, the given life, fade-out 2, width 0.5 (halved
// when the delay ends), taper 0.5.
std::vector<u32> streak_block(u32 kind, i32 life) {
  // Four frames of two sub-steps make the ring of 8 points that the tests model. The two colours
  // carry alpha 255 for the middle line and 128 for the edges, which the band test scales.
  return {0, kind, 0x80, 18, 0, 4, 2, 0xFF0000FF, 0x8000FF00, 2, static_cast<u32>(life), 2, 66, fbits(50.0f),
          fbits(0.5f), 1};
}

class StreakTest : public EffectObjectsTest {
 protected:
  u32 spawn(u32 kind, i32 life) {
    const u32 s = call(symbols::sym_EftSpawnStreak, {owner_, 0, block(streak_block(kind, life)), block({0, 0, 0, 0}, 512)});
    // Leaves before the pokes, which would otherwise write at small guest addresses counted from
    // 0.
    if (s == 0) return 0;
    // An identity matrix: in a 4 by 4 the diagonal entries are those whose index divides by 5.
    for (u32 i = 0; i < 16; ++i) poke(matrix_ + 4 * i, fbits(i % 5 == 0 ? 1.0f : 0.0f));
    // Points the streak at the test's own matrix, so that pass can move the head by changing one
    // word.
    poke(s + kNodeMatrix, matrix_);
    return s;
  }
  // One draw pass with the head at x. A pass does more than draw: it counts the delay down and,
  // once running, adds points, so the number of calls matters.
  u32 pass(u32 s, float x) {
    poke(matrix_ + 48, fbits(x));
    return send(s + 4, 0x80);
  }
  u32 matrix_ = GuestCall::kInput + 4096;
};

TEST_F(StreakTest, ItsDelayRunsInItsPassesAndEachPassAddsSplinePoints) {
  const u32 s = spawn(0, -1);
  ASSERT_NE(s, 0u);
  // Five frames are more than the delay of 2, yet the state stays 0, because only passes count it.
  for (int f = 0; f < 5; ++f) call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(s + kStreakState), 0u) << "not drawn: still waiting";
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  pass(s, 0.0f);
  pass(s, 0.0f);
  EXPECT_EQ(word(s + kStreakState), 1u);
  EXPECT_EQ(real(s + kWidth), 0.25f) << "halved when the delay ends";
  EXPECT_TRUE(primitives(list).empty()) << "nothing drawn while waiting";
  // The ring by the rules: two spline points then the raw point, which the next pass overwrites.
  float previous = 0, current = 0, ring[8] = {};
  // newest is the slot of the last raw point, and the first spline point of a pass goes into that
  // same slot.
  int32_t newest = 0, count = 0;
  const float path[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
  for (float x : path) {
    pass(s, x);
    if (count == 0) count = 1;
    for (int k = 1; k <= 2; ++k) {
      const float d = static_cast<float>(k) / 2.0f, rest = 1.0f - d;
      // For the first pass at x = 1 with both earlier points 0, this gives 0.125 and 0.5, and the
      // raw 1 follows. That makes three points with newest at 2.
      ring[(newest + k - 1) % 8] = previous * (rest * rest / 2.0f) + current * (0.5f + rest * d) + x * (d * d / 2.0f);
      count = std::min(count + 1, 8);
    }
    newest = (newest + 2) % 8;
    ring[newest] = x;
    previous = current, current = x;
    EXPECT_EQ(word(s + kStreakCount) & 0xFFFF, static_cast<u32>(count)) << x;
    EXPECT_EQ(word(s + kStreakNewest) & 0xFFFF, static_cast<u32>(newest)) << x;
    // The whole ring is compared, so slots not yet reached must still read 0 and a write to a
    // wrong slot shows up.
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(real(word(s + kPositions) + 12 * i), ring[i]) << x << " " << i;
  }
}

TEST_F(StreakTest, ShortItIsADiscLongerABandWithAHalfDiscHead) {
  const u32 s = spawn(0, -1);
  pass(s, 0.0f);
  pass(s, 0.0f);
  u32 list = call(symbols::sym_eft_objects_list_begin, {});
  // The head has moved 0.1, less than the width of 0.25.
  pass(s, 0.1f);
  std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 1u) << "shorter than its width: the round disc alone";
  EXPECT_EQ(drawn[0].type, 5u);
  EXPECT_EQ(drawn[0].count, 10u) << "centre and m + 1 rim points, m = 2 x (sub-steps + 2)";
  EXPECT_EQ(word(drawn[0].vertices), 0xFF0000FFu);
  EXPECT_NEAR(real(drawn[0].vertices + 16 + 4), 0.1f + 0.25f, 1e-6) << "the rim at the width";
  pass(s, 1.0f);
  // A gap: the next pass's points are marked.
  poke(s + kPendingMark, 1);
  list = call(symbols::sym_eft_objects_list_begin, {});
  pass(s, 2.0f);
  drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 3u) << "two strips and the head's half disc";
  // The first pass leaves 3 points and the next two add 2 each, so 7 are in the ring and it has
  // not wrapped.
  const u32 n = word(s + kStreakCount) & 0xFFFF;
  ASSERT_EQ(n, 7u);
  for (u32 strip = 0; strip < 2; ++strip) {
    EXPECT_EQ(drawn[strip].type, 4u);
    ASSERT_EQ(drawn[strip].count, 2 * n);
    const float sign = strip == 0 ? 1.0f : -1.0f;
    for (u32 i = 0; i < n; ++i) {
      // Vertices are 16 bytes and come in pairs, outer edge first and then the middle line shared
      // by the two strips.
      const u32 edge = drawn[strip].vertices + 32 * i, mid = edge + 16;
      const float share = static_cast<float>(i) / static_cast<float>(n - 1);
      // With taper 0.5 the half-width grows from 0.125 at the tail to 0.25 at the head; at the
      // middle point, i = 3, it is 0.1875.
      const float half = i + 1 < n ? 0.25f * (0.5f + 0.5f * share) : 0.25f;
      // Moving along x with the view's forward z, the band's side is y.
      EXPECT_NEAR(real(edge + 8) - real(mid + 8), sign * half, 1e-6) << strip << " " << i;
      // A point is blanked when the one after it is marked, so 3 and 4 vanish while 5, though
      // marked, keeps its share of 5/6.
      const bool gap = i == 3 || i == 4;  // points 4 and 5 are the marked pass's
      const float fade = i + 1 == n ? 1.0f : gap ? 0.0f : share;
      EXPECT_EQ(word(edge) >> 24, static_cast<u32>(128.0f * fade)) << strip << " " << i;
      EXPECT_EQ(word(mid) >> 24, static_cast<u32>(255.0f * fade)) << strip << " " << i;
    }
  }
  EXPECT_EQ(drawn[2].type, 5u);
  EXPECT_EQ(drawn[2].count, 10u);
  EXPECT_NEAR(real(drawn[2].vertices + 16 + 4), 2.0f, 1e-6) << "the cap's first rim point at -90 degrees";
  EXPECT_NEAR(real(drawn[2].vertices + 16 + 8), 0.25f, 1e-6);
}

TEST_F(StreakTest, ItFadesAfterItsLifeAndKillsFollowItsFlags) {
  const u32 s = spawn(0, 3);
  pass(s, 0.0f);
  pass(s, 0.0f);
  // A life of 3 ends on the third frame with alpha still 1. The fade of 2 frames then takes off
  // 0.5 each, so the fifth frame removes the streak.
  const u32 states[] = {1, 1, 240, 240};
  const float alphas[] = {1.0f, 1.0f, 1.0f, 0.5f};
  for (u32 f = 0; f < 4; ++f) {
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(word(s + kStreakState), states[f]) << f;
    EXPECT_EQ(real(s + kStreakAlpha), alphas[f]) << f;
  }
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(s + 4));
  const KillCase rows[] = {
      {"kill-all", 0, 0, 1001, 1, 1, 241},
      {"kill-all spares 0x40", 0x40, 0, 1001, 0, 0, 0},
      {"the streak end code spares none", 0x40, 0, 1017, 1, 1, 241},
      {"its id and code: answered, not counted", 0, 120, 66, 1, 0, 239},
      {"another id", 0, 121, 66, 0, 0, 0},
  };
  for (const KillCase& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    // No pass is made here, so the streak is still in its delay, and state 0 in the rows means
    // that the kill left it alone.
    const u32 t = spawn(r.kind, -1);
    expect_kill(r, t + 4);
    EXPECT_EQ(word(t + kStreakState), r.state) << r.what;
  }
}

TEST_F(StreakTest, ALifeOfZeroFadesFromTheFirstRunningStepANegativeOneNeverEnds) {
  struct Row {
    i32 life;
    u32 states[3];
    float alphas[3];
  };
  const Row rows[] = {
      {0, {240, 240, 241}, {1.0f, 0.5f, 0.0f}},
      {2, {1, 240, 240}, {1.0f, 1.0f, 0.5f}},
      {-1, {1, 1, 1}, {1.0f, 1.0f, 1.0f}},
  };
  for (const Row& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 s = spawn(0, r.life);
    pass(s, 0.0f);
    pass(s, 0.0f);
    ASSERT_EQ(word(s + kStreakState), 1u) << r.life;
    for (u32 f = 0; f < 3; ++f) {
      call(symbols::sym_TaskRunAll, {});
      // A streak that has ended is gone after the run, so its record is not read and 241 stands in
      // for its state. The alpha check is skipped for the same reason.
      const u32 state = live(s + 4) ? word(s + kStreakState) : 241;
      EXPECT_EQ(state, r.states[f]) << r.life << " frame " << f;
      if (state != 241) EXPECT_EQ(real(s + kStreakAlpha), r.alphas[f]) << r.life << " frame " << f;
    }
  }
}

TEST_F(StreakTest, EmptyPoolsAndRingsTooLargeGiveNullAndEverythingComesBack) {
  // The two refusals below must not change this figure either, since it is compared only after the
  // last kill.
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  // 40000 frames of 2 sub-steps would need 80000 points, more than the 16-bit count and newest
  // fields can hold.
  EXPECT_EQ(call(symbols::sym_EftStreakCreate, {18, owner_, 40000, 2}), 0u) << "a ring past the counters";
  EXPECT_EQ(call(symbols::sym_EftStreakCreate, {18, owner_, 0, 2}), 0u) << "no ring at all";
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolStreak}), 50u) << "the failed ones gave their records back";
  for (int i = 0; i < 50; ++i) ASSERT_NE(call(symbols::sym_EftStreakCreate, {18, owner_, 4, 2}), 0u) << i;
  EXPECT_EQ(call(symbols::sym_EftStreakCreate, {18, owner_, 4, 2}), 0u) << "a 51st streak";
  // The count of 50 shows that the refused 51st streak left nothing in the task list.
  EXPECT_EQ(kill(0, 1001), 50u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolStreak}), 50u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
}

}  // namespace
