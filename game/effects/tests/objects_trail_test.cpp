// The weapon trail on the recompiled code: its ribbon unrolling by its speed and shrinking
// back, the sweep of its control points, its events by code, the distortion tail's history,
// curve and screen strip, its colour gradient, and a block too large for the heap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

constexpr u32 kPoolTrail = 15;
// EftWeaponTrail words.
constexpr u32 kTrailFlags = 4, kTrailState = 12, kTrailKillCode = 36, kTrailHistory = 124, kTrailCurve = 128;
constexpr u32 kTrailShown = 204, kTrailControls = 336, kTrailSplines = 340, kTrailHeap = 400;

struct TrailBlock {
  u32 render = 0x4, trail = 0, trail2 = 0;
  i32 delay = 0, phase = 4, code = 0, timer = -1;
  float half_width = 10.0f, droop = 0.0f;
  i32 tail_delay = 3;
  float a[3] = {0, 0, 0}, b[3] = {0, 100, 0};
  u32 colour_a = 0x800000FF, colour_b = 0xFF00FFFF;
  i32 n = 3, s = 4;
  float base[3] = {0, 0, 0}, tip[3] = {0, 100, 0}, axis[3] = {100, 0, 0};
  float step = 0.5f, bend = 0.0f;
  i32 unroll = 3, second_timer = -1;

  std::vector<u32> words() const {
    std::vector<u32> w(0xf8 / 4, 0);
    const auto f = [&](u32 at, float v) { w[at / 4] = fbits(v); };
    const auto i = [&](u32 at, i32 v) { w[at / 4] = static_cast<u32>(v); };
    const auto v3 = [&](u32 at, const float* v) { f(at, v[0]), f(at + 4, v[1]), f(at + 8, v[2]); };
    w[0] = render, w[1] = trail, w[2] = trail2;
    i(0x0c, delay), i(0x10, phase), i(0x20, code), i(0x24, timer);
    f(0x28, 1.0f), f(0x30, half_width), f(0x34, droop), i(0x38, tail_delay);
    v3(0x40, a), w[0x4c / 4] = colour_a, v3(0x54, b), w[0x60 / 4] = colour_b;
    i(0x64, n), i(0x68, s), v3(0x70, base), v3(0x7c, tip), v3(0x88, axis);
    f(0xa0, step), f(0xa4, step), i(0xa8, -1), f(0xb0, bend), i(0xc0, unroll), i(0xc4, second_timer);
    i(0xc8, -1), i(0xdc, -1), f(0xd4, 1.0f), f(0xd8, 1.0f);
    return w;
  }
};

class WeaponTrailTest : public EffectObjectsTest {
 protected:
  u32 trail(const TrailBlock& b, u32 owner = 0) {
    return call(symbols::sym_EftSpawnWeaponTrail, {owner, 0, 0, 0, block(b.words(), 0x400)});
  }
  void frame() { call(symbols::sym_TaskRunAll, {}); }
  struct P {
    float x, y, z;
  };
  P at(u32 address) { return {real(address), real(address + 4), real(address + 8)}; }
  // The event word a kill signal carries (the first word of the message block).
  void event(u32 e) { poke(sys_ + 0x170, e); }
};

TEST_F(WeaponTrailTest, ItsRibbonUnrollsBySpeedAlongItsSweep) {
  const u32 t = trail(TrailBlock{});
  ASSERT_NE(t, 0u);
  EXPECT_EQ(static_cast<i32>(word(t + kTrailKillCode)), 1116) << "a kill code of 0";
  EXPECT_EQ(word(t + kTrailShown), 1u) << "without the tail the ribbon shows from the start";
  const u32 shown[] = {4, 7, 9, 9};
  for (u32 m : shown) {
    frame();
    EXPECT_EQ(word(t + kTrailShown), m);
  }
  // Node C is missing: the unit matrix as a frame (x 0.1). Edge 1 from the base, edge 2 from
  // the tip 0.1 up, each further point 0.5 along X.
  const u32 controls = word(t + kTrailControls);
  for (u32 e = 0; e < 2; ++e) {
    for (u32 i = 0; i < 3; ++i) {
      const P p = at(controls + 12 * (3 * e + i));
      EXPECT_NEAR(p.x, 0.5f * static_cast<float>(i), 1e-6f) << e << i;
      EXPECT_NEAR(p.y, e == 0 ? 0.0f : 0.1f, 1e-6f) << e << i;
    }
  }
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(t, 0x40), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].count, 18u) << "nine pairs";
  const u32 splines = word(t + kTrailSplines);
  for (u32 i = 0; i < 9; ++i) {
    for (u32 e = 0; e < 2; ++e) {
      const u32 v = drawn[0].vertices + 16 * (2 * i + e);
      const P want = at(splines + 12 * (9 * e + i));
      EXPECT_EQ(word(v), 0x800000FFu) << i;
      EXPECT_EQ(real(v + 4), want.x) << i << e;
      EXPECT_EQ(real(v + 8), want.y) << i << e;
    }
  }
  EXPECT_NEAR(real(splines + 12 * 8), 1.0f, 1e-6f) << "the last point is the last control point";
}

TEST_F(WeaponTrailTest, EventsByItsCodeShrinkEndOrFreezeIt) {
  TrailBlock b;
  b.trail = 0x80;
  b.phase = 0;
  b.code = 33;
  const u32 t = trail(b, owner_);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_EQ(word(t + kTrailShown), 9u);
  event(2);
  EXPECT_EQ(kill(121, 33), 0u) << "another owner";
  EXPECT_EQ(kill(120, 33), 1u);
  EXPECT_EQ(word(t + kTrailState), 4u) << "event 2: the shrink at once";
  const u32 shrinking[] = {6, 3, 0};
  for (u32 m : shrinking) {
    frame();
    EXPECT_EQ(word(t + kTrailShown), m);
  }
  EXPECT_EQ(word(t + kTrailState), 240u);
  frame();
  frame();
  EXPECT_FALSE(live(t)) << "a phase length of 0 ends the fade at once";
  // Event 3 ends a trail at once; event 0 fades a running one.
  const u32 ended = trail(b, owner_);
  frame();
  event(3);
  EXPECT_EQ(kill(120, 33), 1u);
  EXPECT_EQ(word(ended + kTrailState), 241u);
  const u32 faded = trail(b, owner_);
  frame();
  event(0);
  kill(120, 33);
  EXPECT_EQ(word(faded + kTrailState), 239u);
  event(4);
  const u32 frozen = trail(b, owner_);
  frame();
  kill(120, 33);
  EXPECT_NE(word(frozen + 8) & 0x40000u, 0u) << "event 4 freezes the ribbon";
  kill(0, 1001);
  frame();
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolTrail}), 8u);
}

TEST_F(WeaponTrailTest, TheTailKeepsItsHistoryAndDrawsThirtySegmentsOnTheScreenPicture) {
  call(symbols::sym_eft_objects_view, {});
  TrailBlock b;
  b.trail = 0x200 | 0x1;
  b.a[0] = 100.0f;  // a at (0.1, 0, 0) through the unit frame
  b.b[1] = 200.0f;  // b at (0, 0.2, 0)
  b.tail_delay = 40;
  const u32 t = trail(b);
  EXPECT_EQ(word(t + kTrailShown), 0u);
  frame();
  const u32 history = word(t + kTrailHistory);
  for (u32 i = 0; i < 32; ++i) {
    const P p = at(history + 12 * i);
    EXPECT_NEAR(p.x, 0.05f, 1e-6f) << i;
    EXPECT_NEAR(p.y, 0.1f, 1e-6f) << i;
  }
  // The curve: (a, a, v), (a, v, b), (v, b, b) with v the delayed midpoint (delay limited to 32).
  const u32 curve = word(t + kTrailCurve);
  const P first = at(curve), middle = at(curve + 12 * 10), last = at(curve + 12 * 29);
  EXPECT_NEAR(first.x, 0.1f, 1e-6f);
  EXPECT_NEAR(middle.x, 0.5f * 0.1f + 0.5f * 0.05f, 1e-6f) << "(a + v) / 2";
  const float u = 0.9f, w1 = 0.5f + u * (1 - u), w2 = 0.5f * u * u;
  EXPECT_NEAR(last.y, w1 * 0.2f + w2 * 0.2f + 0.5f * (1 - u) * (1 - u) * 0.1f, 1e-6f);
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(t, 0x40), 0u) << "a screen-pass tail";
  EXPECT_EQ(send(t, 0x400000), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].count, 60u);
  // Colours step from A toward B by trunc((B - A) / 30) a channel, a falling channel kept; the
  // alpha times the strength twice.
  for (u32 j = 0; j < 30; ++j) {
    const u32 v = drawn[0].vertices + 24 * 2 * j;
    EXPECT_LE(real(v), 0.9375f);
    EXPECT_LE(real(v + 4), 0.53125f);
    const u32 colour = word(v + 8);
    EXPECT_EQ(colour & 0xFF, 0xFFu) << j;
    EXPECT_EQ((colour >> 8) & 0xFF, 8u * j) << j;
    EXPECT_EQ(colour >> 24, 0x80u + 4u * j) << j;
  }
}

TEST_F(WeaponTrailTest, ABlockTooLargeForTheHeapLeavesATrailWithoutBuffers) {
  const u32 heap = call(symbols::sym_eft_objects_heap_used, {});
  TrailBlock b;
  b.n = 1 << 24;
  b.s = 1 << 10;
  const u32 t = trail(b);
  ASSERT_NE(t, 0u);
  EXPECT_EQ(word(t + kTrailHeap), 0u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), heap);
  frame();
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  send(t, 0x40);
  EXPECT_TRUE(primitives(list).empty());
  EXPECT_EQ(word(t + kTrailState), 1u) << "it keeps its states";
  for (int i = 0; i < 7; ++i) ASSERT_NE(trail(TrailBlock{}), 0u);
  EXPECT_EQ(trail(TrailBlock{}), 0u) << "a pool of 8";
  kill(0, 1001);
  frame();
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), heap);
}

}  // namespace
