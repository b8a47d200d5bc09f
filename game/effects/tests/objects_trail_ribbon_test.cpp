// The trail ribbon on the recompiled code: its samples between frames, its fade-in and
// fade-out by whole frames, its kills, and the band it draws computed here from its samples.
#include <cmath>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

constexpr u32 kPoolRibbon = 8;
// EftTrail words.
constexpr u32 kRibbonState = 4, kSpawnWord = 8, kPassMask = 12, kRibbonCount = 28, kPerFrame = 32, kVelocity = 52,
              kEdges = 64, kAxes = 1600, kCentres = 3136, kDelay = 4732, kRibbonLife = 4740, kRibbonKillCode = 4744,
              kRibbonAlpha = 4756;
constexpr u32 kFixedPoint = 0x4000000, kImage = 0x80;

V3 add(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 scale(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
float length(V3 a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// A trail block: flags, spawn word, colours, u per length, widths and offsets (hundredths),
// delay, fade-in, life, fade-out, repeat, kill code.
std::vector<u32> trail_block(u32 flags, i32 delay, i32 fade_in, i32 life, i32 fade_out, i32 code = 33) {
  return {flags,     7,         0xFF0000FF, 0x8000FF00, fbits(2.0f), 0, 0, 0, fbits(50.0f), fbits(10.0f),
          fbits(10.0f), fbits(30.0f), static_cast<u32>(delay), static_cast<u32>(fade_in),
          static_cast<u32>(life), static_cast<u32>(fade_out), 1, static_cast<u32>(code)};
}

class TrailTest : public EffectObjectsTest {
 protected:
  // A trail of 8 samples, 2 a frame, following a point that moves 1 along x each sub-step.
  u32 spawn(u32 flags, i32 delay, i32 fade_in, i32 life, i32 fade_out) {
    const u32 t = call(symbols::sym_EftSpawnTrailRibbon,
                       {owner_, 0, 0, 0, block(trail_block(kFixedPoint | flags, delay, fade_in, life, fade_out))});
    if (t == 0) return 0;
    poke(t + kRibbonCount, 8);
    poke(t + kPerFrame, 2);
    poke(t + kVelocity, fbits(1.0f));
    return t;
  }
  V3 vec(u32 address) { return {real(address), real(address + 4), real(address + 8)}; }
};

TEST_F(TrailTest, ItSamplesBetweenFramesAndFadesByWholeFrames) {
  const u32 t = spawn(0, 1, 2, 3, 2);
  ASSERT_NE(t, 0u);
  EXPECT_EQ(word(t + kSpawnWord), 7u);
  EXPECT_EQ(word(t + kPassMask), 0x80u);
  EXPECT_EQ(word(t + kRibbonKillCode), 33u);
  EXPECT_EQ(word(t + kDelay) & 0xFFFF, 1u);
  struct Row {
    u32 state;
    float alpha, newest, before;
  };
  // The point sits at 2f after frame f; the two sub-steps fill the way from the last sample.
  const Row rows[] = {
      {1, 0.0f, 0.0f, 0.0f},   // the delay runs out and the first frame collapses the history
      {1, 0.5f, 2.0f, 1.0f},   // fade-in 1 of 2
      {240, 1.0f, 4.0f, 3.0f},  // the life runs out: the fade starts without sampling twice
      {240, 0.5f, 6.0f, 5.0f},
  };
  for (u32 f = 0; f < 4; ++f) {
    call(symbols::sym_TaskRunAll, {});
    ASSERT_TRUE(live(t)) << f + 1;
    EXPECT_EQ(word(t + kRibbonState), rows[f].state) << f + 1;
    EXPECT_EQ(real(t + kRibbonAlpha), rows[f].alpha) << f + 1;
    EXPECT_EQ(real(t + kCentres), rows[f].newest) << f + 1;
    EXPECT_EQ(real(t + kCentres + 12), rows[f].before) << f + 1;
  }
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(t)) << "alpha 0 in the fade's last frame, then gone";
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolRibbon}), 8u);

  // A fade over 0 frames ends in the frame the life runs out; a life of 0 never runs out.
  const u32 quick = spawn(0, 0, 0, 1, 0), endless = spawn(0, 0, 0, 0, 0);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(quick));
  for (int f = 0; f < 40; ++f) call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(endless + kRibbonState), 1u);
  EXPECT_EQ(static_cast<i32>(word(endless + kRibbonLife) << 16) >> 16, -1);
}

TEST_F(TrailTest, TheBandNarrowsAndFadesTowardItsTailSkippingEqualSamples) {
  const u32 t = spawn(0, 1, 2, -1, 2);
  ASSERT_NE(t, 0u);
  call(symbols::sym_TaskRunAll, {});
  call(symbols::sym_TaskRunAll, {});
  for (const u32 look : {0u, kImage}) {
    poke(t, kFixedPoint | look);
    const u32 list = call(symbols::sym_eft_objects_list_begin, {});
    EXPECT_EQ(send(t, 0x80), 1u);
    const std::vector<Primitive> drawn = primitives(list);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].type, 4u) << "a triangle strip";
    // Samples 4-7 still lie where the first frame put them: N = 4.
    ASSERT_EQ(drawn[0].count, 16u);
    const u32 stride = look == 0 ? 16 : 24, position = look == 0 ? 4 : 12, colour = look == 0 ? 0 : 8;
    std::vector<u32> order = {0, 1, 2, 3};
    for (u32 k = 4; k-- > 0;) order.push_back(k);
    float u = 0.0f;
    for (u32 i = 0; i < 8; ++i) {
      const u32 k = order[i];
      const float w = 0.5f - static_cast<float>(k) * (0.5f - 0.1f) / 7.0f;
      const float s = 0.1f - static_cast<float>(k) * (0.1f - 0.3f) / 7.0f;
      const V3 centre = vec(t + kCentres + 12 * k), edge = vec(t + kEdges + 12 * k), axis = vec(t + kAxes + 12 * k);
      const V3 mid = add(centre, scale(axis, s)), d = sub(centre, edge), half = scale(d, w / length(d));
      const bool forward = i < 4;
      const V3 outer = forward ? add(mid, half) : sub(mid, half);
      const u32 a = drawn[0].vertices + stride * 2 * i, b = a + stride;
      const u32 first = forward ? a : b, second = forward ? b : a;  // the edge vertex, the mid vertex
      const V3 p = vec(first + position), m = vec(second + position);
      EXPECT_NEAR(p.x, outer.x, 1e-5) << look << " " << i;
      EXPECT_NEAR(p.y, outer.y, 1e-5) << look << " " << i;
      EXPECT_NEAR(p.z, outer.z, 1e-5) << look << " " << i;
      EXPECT_NEAR(m.y, mid.y, 1e-5) << look << " " << i;
      // Alpha 0.5 by the fade-in; the tail loses 1/N of the colour's alpha per sample.
      const u32 edge_alpha = static_cast<u32>(0.5f * static_cast<float>(128 - k * 128 / 4));
      const u32 mid_alpha = static_cast<u32>(0.5f * static_cast<float>(255 - k * 255 / 4));
      EXPECT_EQ(word(first + colour), 0x0000FF00u | edge_alpha << 24) << look << " " << i;
      EXPECT_EQ(word(second + colour), 0x000000FFu | mid_alpha << 24) << look << " " << i;
      if (look == 0) continue;
      if (forward && k > 0) u += 2.0f * length(sub(vec(t + kEdges + 12 * (k - 1)), edge));
      EXPECT_NEAR(real(first), forward ? u : real(drawn[0].vertices + stride * 2 * (7 - i)), 1e-5) << i;
      EXPECT_EQ(real(first + 4), forward ? 0.0f : 1.0f) << i;
      EXPECT_EQ(real(second + 4), 0.5f) << i;
    }
  }
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  poke(t + kRibbonState, 0);
  EXPECT_EQ(send(t, 0x80), 0u) << "nothing drawn in the delay";
  EXPECT_EQ(send(t, 0x40), 0u) << "a pass outside the mask";
  EXPECT_TRUE(primitives(list).empty());
}

TEST_F(TrailTest, KillsFadeASamplingTrailAndEndItOtherwise) {
  struct Row {
    const char* what;
    i32 delay, frames;  // frames stepped before the kill
    i32 id, code;
    u32 answer, state_after;
  };
  const Row rows[] = {
      {"kill-all", 0, 1, 0, 1001, 1, 241},
      {"its owner and code while sampling", 0, 1, 120, 33, 1, 239},
      {"its owner and code in the delay", 5, 1, 120, 33, 1, 241},
      {"code 0 once fading", 0, 3, 120, 0, 1, 241},
      {"another owner", 0, 1, 121, 33, 0, 1},
      {"another code", 0, 1, 120, 1010, 0, 1},
  };
  for (const Row& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 t = spawn(0, r.delay, 0, r.frames == 3 ? 2 : -1, 8);
    for (i32 f = 0; f < r.frames; ++f) call(symbols::sym_TaskRunAll, {});
    const u32 handled = word(call(symbols::sym_eft_objects_handled, {}));
    EXPECT_EQ(kill(r.id, r.code) - handled, r.answer) << r.what;
    EXPECT_EQ(word(t + kRibbonState), r.state_after) << r.what;
  }
}

TEST_F(TrailTest, AnEmptyPoolGivesNullAndEveryRecordComesBack) {
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  for (int i = 0; i < 8; ++i) ASSERT_NE(call(symbols::sym_EftTrailCreate, {owner_, 0, 0}), 0u);
  EXPECT_EQ(call(symbols::sym_EftTrailCreate, {owner_, 0, 0}), 0u) << "a ninth trail";
  EXPECT_EQ(kill(0, 1001), 8u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolRibbon}), 8u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
}

}  // namespace
