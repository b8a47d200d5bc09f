// The spline band on the recompiled code: its B-spline through the bones, its widths and
// span colours, the tail fade, its states and the creation limits.
#include <cmath>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

constexpr u32 kPoolSplineBand = 10, kPoolSplineNodes = 27;
constexpr u32 kSplineBandState = 4, kStrength = 52;
constexpr u32 kTailFade = 0x4000000;

// A band block and its node entries: bones without a model (the offsets are the points), along
// x one unit apart, colours alternating red and half-clear blue.
std::vector<u32> spline_band_block(u32 flags, i32 nodes, i32 segments, i32 delay, i32 life, i32 fade) {
  std::vector<u32> b = {flags, 5, static_cast<u32>(nodes), static_cast<u32>(segments), static_cast<u32>(delay),
                        static_cast<u32>(life), static_cast<u32>(fade), fbits(50.0f), fbits(10.0f), 3};
  return b;
}
std::vector<u32> node_entries(i32 nodes) {
  std::vector<u32> e;
  for (i32 k = 0; k < nodes; ++k) {
    const std::vector<u32> one = {0, fbits(100.0f * static_cast<float>(k)), 0, 0, k % 2 == 0 ? 0xFF0000FFu : 0x80FF0000u};
    e.insert(e.end(), one.begin(), one.end());
  }
  return e;
}

class SplineBandTest : public EffectObjectsTest {
 protected:
  u32 spawn(u32 flags, i32 nodes, i32 segments, i32 delay, i32 life, i32 fade) {
    return call(symbols::sym_EftSpawnSplineBand,
                {owner_, 0, block(spline_band_block(flags, nodes, segments, delay, life, fade)),
                 block(node_entries(nodes), 1024)});
  }
};

// The curve point of span i at t by the rules: spans (P0, P0, P1), (P[i-1], P[i], P[i+1]),
// (P[n-2], P[n-1], P[n-1]) with P_k = (k, 0, 0).
float curve_x(i32 n, i32 i, float t) {
  const float q0 = static_cast<float>(i == 0 ? 0 : i == n - 1 ? n - 2 : i - 1), q1 = static_cast<float>(i == 0 ? 0 : i);
  const float q2 = static_cast<float>(i == n - 1 ? n - 1 : i + 1);
  return q0 * ((1 - t) * (1 - t) / 2) + q1 * ((1 - t) * t + 0.5f) + q2 * (t * t / 2);
}

// The running colour of pair g by the rules: span i starts at the colour of node i - 1 (span 0
// at node 0's) stepping toward node i's (span 0 toward node 1's) by 1/S a segment; the step is
// halved in spans 0, 1, n - 2 and n - 1, and spans 1 and n - 1 start a quarter of the way on.
u32 host_colour(i32 n, i32 segments, i32 g) {
  const float red[4] = {255, 0, 0, 255}, blue[4] = {0, 0, 255, 128};
  const i32 i = g / segments, j = g % segments;
  const i32 from = i == 0 ? 0 : i - 1, to = i == 0 ? 1 : i;
  const bool halved = i == 0 || i == 1 || i == n - 2 || i == n - 1;
  u32 out = 0;
  for (int k = 0; k < 4; ++k) {
    const float a = from % 2 == 0 ? red[k] : blue[k], b = to % 2 == 0 ? red[k] : blue[k];
    float step = (b - a) / static_cast<float>(segments);
    if (halved) step /= 2.0f;
    float running = a + (i == 1 || i == n - 1 ? step * static_cast<float>(segments) / 2.0f : 0.0f);
    for (i32 m = 0; m < j; ++m) running += step;
    out |= static_cast<u32>(running) << (8 * k);
  }
  return out;
}

TEST_F(SplineBandTest, TwoBonesGiveTwoSpansOfPairsWithTheirWidthsAndColours) {
  const u32 band = spawn(0, 2, 4, 1, 10, 4);
  ASSERT_NE(band, 0u);
  EXPECT_EQ(send(band, 0x80), 1u) << "answered in its pass";
  const u32 early = call(symbols::sym_eft_objects_list_begin, {});
  send(band, 0x80);
  EXPECT_TRUE(primitives(early).empty()) << "nothing in the delay";
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(band + kSplineBandState), 1u);
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  send(band, 0x80);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].count, 16u) << "n x S pairs";
  for (i32 g = 0; g < 8; ++g) {
    const float t = static_cast<float>(g % 4) / 4.0f;
    const float w = 0.5f + (0.1f - 0.5f) * static_cast<float>(g) / 7.0f;
    const u32 plus = drawn[0].vertices + 32 * static_cast<u32>(g), minus = plus + 16;
    EXPECT_NEAR(real(plus + 4), curve_x(2, g / 4, t), 1e-6) << g;
    EXPECT_NEAR(real(plus + 8), -w, 1e-6) << g << ": the side is (dir x the view's z) x w";
    EXPECT_NEAR(real(minus + 8), w, 1e-6) << g;
    EXPECT_EQ(word(plus), host_colour(2, 4, g)) << g;
  }
}

TEST_F(SplineBandTest, TheLastThreePairsFadeAndNoLifeFadesAtOnce) {
  const u32 band = spawn(kTailFade, 4, 4, 0, 0, 2);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(band + kSplineBandState), 240u) << "no life: the fade right after the delay";
  EXPECT_EQ(real(band + kStrength), 1.0f);
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  send(band, 0x80);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].count, 32u);
  for (i32 g = 0; g < 16; ++g) {
    const u32 c = host_colour(4, 4, g);
    const float factor = g >= 13 ? 1.0f - static_cast<float>(g) / 15.0f : 1.0f;
    const u32 alpha = static_cast<u32>(static_cast<float>(c >> 24) * factor);
    EXPECT_EQ(word(drawn[0].vertices + 32 * static_cast<u32>(g)), (c & 0xFFFFFF) | alpha << 24) << g;
  }
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(real(band + kStrength), 0.5f);
  call(symbols::sym_TaskRunAll, {});
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(band));
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolSplineNodes}), 10u);
}

TEST_F(SplineBandTest, CreationKeepsToItsLimitsAndItsNodePool) {
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  struct Row {
    i32 nodes, segments;
    bool made;
  };
  const Row rows[] = {{9, 4, false}, {2, 17, false}, {1, 4, false}, {2, 0, false}, {8, 16, true}};
  for (const Row& r : rows) {
    const u32 b = call(symbols::sym_EftSplineBandCreate,
                       {18, owner_, block(spline_band_block(0, r.nodes, r.segments, 0, 1, 1)), 0});
    EXPECT_EQ(b != 0, r.made) << r.nodes << " nodes, " << r.segments << " segments";
  }
  EXPECT_EQ(call(symbols::sym_EftSplineBandCreate, {18, owner_, block(spline_band_block(0, 3, 4, 0, 1, 1)), 0}), 0u)
      << "3 more nodes than the pool has left";
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolSplineBand}), 7u) << "the failed band gave its record back";
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolSplineNodes}), 2u);
  EXPECT_EQ(kill(120, 3), 0u) << "no signals: only kill-all";
  EXPECT_EQ(kill(0, 1001), 1u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolSplineBand}), 8u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolSplineNodes}), 10u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
}

}  // namespace
