// Lightning on the recompiled code: a bolt's points against a host model of the effect random
// numbers it draws, its hold and fade, its ribbon, signals and kills, and the shared pools.
#include <vector>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

constexpr u32 kPoolLightning = 6, kPoolBoltPoints = 17, kPoolBolts = 24;
// EftLightning words.
constexpr u32 kBoltsNext = 8, kLightningState = 12, kStart = 40, kDirection = 52, kLightningKindFlags = 68,
              kLightningKillCode = 82, kLightningLife = 84, kInterval = 88, kPerEmission = 96, kHold = 98, kFade = 100,
              kBolt = 104, kJag = 140, kSpread = 132;
// EftBolt words.
constexpr u32 kBoltState = 76, kBoltPointsNext = 96, kBoltCount = 100, kBoltUsed = 102, kBoltAlpha = 124;

// The effect random numbers of seed A: the draws a bolt makes, in order.
struct HostRandom {
  u32 seed = 0;
  u32 next() {
    seed = seed * 214013u + 2531011u;
    return (seed >> 16) & 0xFFFF;
  }
  i32 integer(i32 a, i32 b) { return a + static_cast<i32>((next() * static_cast<u32>(b - a)) >> 16); }
  float real(float a, float b) { return a + (static_cast<float>(next()) * (b - a)) / 65536.0f; }
};

class LightningTest : public EffectObjectsTest {
 protected:
  // An emitter at (1, 2, 3) sending one straight bolt up (no spread, no jag, no branches) of
  // 3-6 points, one new point a frame, width 0.5, segments of 0.5-1.
  u32 straight(i32 points = 6) {
    const u32 e = call(symbols::sym_EftLightningCreate, {owner_, 0});
    if (e == 0) return 0;
    poke(e + kLightningKindFlags, 0xC);
    for (u32 i = 0; i < 3; ++i) poke(e + kStart + 4 * i, fbits(static_cast<float>(i + 1)));
    poke(e + kDirection, 0), poke(e + kDirection + 4, fbits(1.0f)), poke(e + kDirection + 8, 0);
    poke(e + kSpread, 0), poke(e + kSpread + 4, 0), poke(e + kJag, 0);
    guest_.runtime().memory.store16(e + kInterval, 100);
    guest_.runtime().memory.store16(e + kHold, 1);
    guest_.runtime().memory.store16(e + kFade, 2);
    guest_.runtime().memory.store16(e + kBolt, static_cast<kelprun::u16>(points));
    poke(e + kBolt + 4, 2), poke(e + kBolt + 8, fbits(0.5f)), poke(e + kBolt + 12, fbits(1.0f)), poke(e + kBolt + 16, 0);
    return e;
  }
  // The heights of a bolt's used points.
  std::vector<float> heights(u32 bolt) {
    std::vector<float> out;
    const u32 n = guest_.runtime().memory.load16(bolt + kBoltUsed);
    u32 link = word(bolt + kBoltPointsNext);
    for (u32 i = 0; i < n; ++i, link = word(link + 8)) out.push_back(real(link + 16));
    return out;
  }
};

TEST_F(LightningTest, ABoltGrowsByItsSeededDrawsThenHoldsAndFades) {
  const u32 e = straight();
  ASSERT_NE(e, 0u);
  HostRandom host;
  host.integer(0, 2);                         // the texture flip
  const i32 count = host.integer(3, 6);       // points
  host.integer(0, 0), host.integer(0, 65536);  // spread pitch and yaw
  std::vector<float> want = {2.0f};
  call(symbols::sym_TaskRunAll, {});
  const u32 bolt = word(e + kBoltsNext);
  ASSERT_NE(bolt, e) << "one bolt emitted";
  EXPECT_EQ(guest_.runtime().memory.load16(bolt + kBoltCount), static_cast<u32>(count));
  for (i32 used = 1; used < count; ++used) {
    if (used > 1) call(symbols::sym_TaskRunAll, {});
    host.integer(1, 2);                           // one new point
    host.integer(0, 0), host.integer(-180, 180);  // its turn
    want.push_back(want.back() + host.real(0.5f, 1.0f));
    if (used >= 2) host.real(0.0f, 1.0f);  // the branch test from the third point on
    const std::vector<float> got = heights(bolt);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << used << " " << i;
  }
  EXPECT_EQ(word(bolt + kBoltState), 240u) << "complete";
  // The ribbon: facing the view's forward z the side is x; U zig-zags, the last pair is clear.
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(e, 0x80), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 1u);
  ASSERT_EQ(drawn[0].count, static_cast<u32>(2 * count));
  float t = 0.0f;
  for (i32 i = 0; i < count; ++i) {
    const u32 plus = drawn[0].vertices + 48 * static_cast<u32>(i), minus = plus + 24;
    if (i % 2 == 0 && i + 1 < count) t = std::min(1.0f, 0.5f * (want[i + 1] - want[i]) / 0.5f);
    EXPECT_NEAR(real(plus), i % 2 == 0 ? 0.0f : t, 1e-5) << i;
    EXPECT_EQ(real(plus + 4), 0.0f) << i;
    EXPECT_EQ(real(minus + 4), 1.0f) << i;
    EXPECT_EQ(word(plus + 8), i + 1 == count ? 0x00FFFFFFu : 0xFFFFFFFFu) << i;
    EXPECT_NEAR(real(plus + 12), 1.25f, 1e-5) << i;
    EXPECT_NEAR(real(minus + 12), 0.75f, 1e-5) << i;
    EXPECT_NEAR(real(plus + 16), want[i], 1e-5) << i;
  }
  // Hold 1, fade 2: alpha 0.5, then gone; the emitter, endless, stays.
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(real(bolt + kBoltAlpha), 0.5f);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(e + kBoltsNext), e) << "the bolt released itself";
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolBolts}), 128u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolBoltPoints}), 400u);
  EXPECT_EQ(word(e + kLightningState), 1u);
}

// A reference that finds no image binds the plain default: the bolts never sample whatever an
// earlier draw left bound.
TEST_F(LightningTest, WithoutAnImageItsBoltsBindTheDefaultImage) {
  const u32 texels = default_texels();
  ASSERT_NE(texels, 0u);
  const u32 e = straight();
  ASSERT_NE(e, 0u);
  for (int f = 0; f < 3; ++f) call(symbols::sym_TaskRunAll, {});
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(e, 0x80), 1u);
  ASSERT_EQ(primitives(list).size(), 1u);
  EXPECT_EQ(bound_texels(list), texels);
}

TEST_F(LightningTest, ALifeEndsEmittingAndTheEmitterGoesWithItsLastBolt) {
  const u32 e = straight(2);
  poke(e + kLightningLife, 256);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(e + kLightningState), 240u) << "the life out in the first frame: its bolts finish";
  for (int f = 0; f < 3; ++f) call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(e)) << "no bolt left";
  // A life of 0 never runs out; a signal sets it to 0 and flag 0x2 and nothing more.
  const u32 signalled = straight();
  guest_.runtime().memory.store16(signalled + kLightningKillCode, 9);
  poke(signalled + kLightningLife, 5000);
  const u32 before = word(call(symbols::sym_eft_objects_handled, {}));
  EXPECT_EQ(kill(120, 9) - before, 0u) << "answered, not counted";
  EXPECT_EQ(word(signalled + kLightningLife), 0u);
  EXPECT_EQ(word(signalled + kLightningKindFlags) & 0x2, 0x2u);
  for (int f = 0; f < 10; ++f) call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(signalled + kLightningState), 1u);
  EXPECT_EQ(kill(121, 9), before) << "another owner";
  EXPECT_EQ(kill(0, 1001), before + 1) << "kill-all releases it and its bolts";
  EXPECT_FALSE(live(signalled));
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolBolts}), 128u);
}

TEST_F(LightningTest, EmptyPoolsGiveNullAndShortPointsGiveShorterBolts) {
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  const u32 greedy = straight(1000);
  guest_.runtime().memory.store16(greedy + kPerEmission, 2);
  call(symbols::sym_TaskRunAll, {});
  const u32 bolt = word(greedy + kBoltsNext);
  ASSERT_NE(bolt, greedy);
  EXPECT_EQ(word(bolt + kBoltsNext), greedy) << "the second bolt found no points: not made";
  EXPECT_EQ(guest_.runtime().memory.load16(bolt + kBoltCount), 400u) << "500-999 asked, the pool's 400 taken";
  for (int i = 1; i < 16; ++i) ASSERT_NE(call(symbols::sym_EftLightningCreate, {owner_, 0}), 0u);
  EXPECT_EQ(call(symbols::sym_EftLightningCreate, {owner_, 0}), 0u) << "a 17th emitter";
  EXPECT_EQ(kill(0, 1001), 16u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolLightning}), 16u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolBoltPoints}), 400u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolBolts}), 128u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
}

}  // namespace
