// The ring effect on the recompiled code: its size curves and loop modes, its fade-in, pulse
// and fade-out, its kills, and the circles it draws in its three looks.
#include <algorithm>
#include <array>
#include <cmath>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

// Rings are built from a parameter block or by the plain creator, stepped one frame per
// sym_TaskRunAll, drawn by sending message 0x80 and read back from guest memory. Clock and life
// count 256 to a frame. A ring passes through state 1 while fading in, then 2 for its life or 3
// while pulsing; 239 follows when it ends, then 240 while it fades or 241 when there is nothing to
// fade, after which it is freed. Rings and circles come from separate pools, so several cases
// finish by counting free records. The refraction cases reuse the same fixture with identity
// matrices, which lets the host compute texture places directly.
constexpr u32 kPoolRing = 3, kPoolRingItems = 22;
// EftRing words.
constexpr u32 kRingKindFlags = 4, kRingState = 12, kItemsNext = 24, kSizes = 76, kClock = 92, kCurves = 104,
              kRingLife = 112, kRingAlpha = 128, kSegments = 52;
// EftRingItem words from its list node.
constexpr u32 kItemOrientation = 56;

// A ring block with one circle entry after it: flags, kind flags, sizes X 1 -> 3 and Y 2 -> 4,
// duration, loop mode, curves, colours, fade-in, life, fade-out, kill code, pulse low and high.
std::vector<u32> ring_block(u32 flags, u32 kind, i32 duration, i32 loop, i32 curve, i32 fade_in, i32 life, i32 fade_out,
                            float low = 0.0f, float high = 0.0f) {
  // The order is the guest's block layout, 25 words before the circle entry, so values cannot be
  // rearranged. The curve is given twice, and the 2.0 after it is the u scale that the strip check
  // sees.
  std::vector<u32> b = {flags, kind, 0x80, 18, 0, 1, fbits(1.0f), fbits(3.0f), fbits(2.0f), fbits(4.0f),
                        static_cast<u32>(duration), static_cast<u32>(loop), static_cast<u32>(curve),
                        static_cast<u32>(curve), fbits(2.0f), fbits(1.5f), 0xFF0000FF, 0x8000FF00,
                        static_cast<u32>(fade_in), static_cast<u32>(life), static_cast<u32>(fade_out), 44, fbits(low),
                        fbits(high), 0};
  // The circle: node 0, offset (1, 2, 3), one draw, scale 1, x scale 1, orientation 0.
  const std::vector<u32> entry = {0, fbits(1.0f), fbits(2.0f), fbits(3.0f), 1, fbits(1.0f), fbits(1.0f), 0};
  b.insert(b.end(), entry.begin(), entry.end());
  return b;
}

class RingTest : public EffectObjectsTest {
 protected:
  // The second argument is the model. With 0 the circle's offset (1, 2, 3) is directly its centre
  // in the drawn vertices.
  u32 spawn(const std::vector<u32>& b) { return call(symbols::sym_EftSpawnRing, {owner_, 0, block(b), 0}); }
  // The result is a list node, from which item offsets count. On a ring without circles it is the
  // list head inside the ring, so use it only when there is a circle.
  u32 first_item(u32 ring) { return word(ring + kItemsNext); }
};

TEST_F(RingTest, ItsClockHoldsRestartsOrSwingsBackAtTheEndOfItsCurve) {
  struct Row {
    i32 loop;
    float clock;
    float sizes[4];
    u32 curve;
  };
  // A duration of 2 frames ends the curve at clock 512, and the third frame shows the mode: 0
  // holds 512, 1 returns to 0, 2 returns to 0 with each size pair swapped and curve 1 turned into
  // 4, and 5 runs on to 768.
  const Row rows[] = {
      {0, 512.0f, {1, 3, 2, 4}, 1},
      {1, 0.0f, {1, 3, 2, 4}, 1},
      {2, 0.0f, {3, 1, 4, 2}, 4},
      {5, 768.0f, {1, 3, 2, 4}, 1},
  };
  for (const Row& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 ring = spawn(ring_block(0, 0, 2, r.loop, 1, 0, 10, 0));
    ASSERT_NE(ring, 0u);
    for (int f = 0; f < 2; ++f) call(symbols::sym_TaskRunAll, {});
    // Reaching the end does not yet wrap the clock; all modes still read 512 here and part only on
    // the next frame.
    EXPECT_EQ(real(ring + kClock), 512.0f) << r.loop;
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(word(ring + kRingState), 2u);
    // Ten frames of life less the three run so far.
    EXPECT_EQ(word(ring + kRingLife), 7u * 256u);
    EXPECT_EQ(real(ring + kClock), r.clock) << r.loop;
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(real(ring + kSizes + 4 * i), r.sizes[i]) << r.loop << " " << i;
    EXPECT_EQ(word(ring + kCurves), r.curve) << r.loop;
  }
  // A life of 0 never counts down and its curves stay still.
  call(symbols::sym_eft_objects_setup, {});
  // The loop mode and duration match the restarting row above, so the clock staying at 0 comes
  // from the life of 0 alone.
  const u32 still = spawn(ring_block(0, 0, 2, 1, 1, 0, 0, 0));
  for (int f = 0; f < 5; ++f) call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(still + kRingState), 2u);
  EXPECT_EQ(real(still + kClock), 0.0f);
}

TEST_F(RingTest, APulseSwingsItsAlphaBetweenItsLimitsUntilKilled) {
  const u32 ring = spawn(ring_block(0, 0x2, 100, 0, 0, 2, -1, 4, 0.2f, 1.0f));
  ASSERT_NE(ring, 0u);
  // The pulse by its rule: down by (high - low) / fade-out frames, up by / fade-in frames.
  float alpha = 0.0f, rate = -(1.0f - 0.2f) / 4.0f;
  for (int f = 1; f <= 12; ++f) {
    alpha += rate;
    if (rate < 0.0f && alpha <= 0.2f) {
      // Reaching a limit pins alpha to it and turns the rate in the same frame; the new rate first
      // counts on the next one.
      alpha = 0.2f, rate = (1.0f - 0.2f) / 2.0f;
    } else if (rate >= 0.0f && alpha >= 1.0f) {
      alpha = 1.0f, rate = -(1.0f - 0.2f) / 4.0f;
    }
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(word(ring + kRingState), 3u) << f;
    // This is an exact comparison, so the host has to add the same float steps in the same order
    // as the guest.
    EXPECT_EQ(real(ring + kRingAlpha), alpha) << f;
  }
  EXPECT_EQ(real(ring + kClock), 12.0f * 256.0f) << "an endless pulse runs its clock";
  // Its life set to 0 ends it: a fade-out of 4 frames takes a quarter a frame.
  poke(ring + kRingLife, 0);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(ring + kRingState), 239u);
  // The first step already reads 0.75, so the fade counts down from 1 and not from the alpha the
  // pulse had reached.
  const float fades[] = {0.75f, 0.5f, 0.25f};
  for (float want : fades) {
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(word(ring + kRingState), 240u);
    EXPECT_EQ(real(ring + kRingAlpha), want);
  }
  // The fourth quarter brings the fade to 0, and the ring and its circle are released in that same
  // frame.
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(ring));
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolRingItems}), 128u);
}

TEST_F(RingTest, AFadeInRisesByWholeFramesAndTheDefaultFadeOutEndsAtOnce) {
  const u32 ring = spawn(ring_block(0, 0, 100, 0, 0, 4, 2, 0));
  const float rises[] = {0.25f, 0.5f, 0.75f, 1.0f};
  for (float want : rises) {
    call(symbols::sym_TaskRunAll, {});
    // The state is still 1 on the frame where alpha reaches 1.0; the change to 2 takes one more
    // run.
    EXPECT_EQ(word(ring + kRingState), 1u);
    EXPECT_EQ(real(ring + kRingAlpha), want);
  }
  call(symbols::sym_TaskRunAll, {});  // fade-in done: state 2, the life's first frame
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(ring + kRingState), 239u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(ring + kRingState), 241u) << "a fade-out of 0";
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(ring));
  // The creator's fade-out of 8 (below a frame) ends the ring in its first fade step.
  const u32 made = call(symbols::sym_EftRingCreate, {1, owner_, 0, 18});
  // 256 is one frame of life, so the next run uses it up and the one after is the first fade step.
  poke(made + kRingLife, 256);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(word(made + kRingState), 239u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(made));
}

TEST_F(RingTest, ItsCirclesDrawAsFansStripsAndHalves) {
  const u32 ring = spawn(ring_block(0, 0, 2, 0, 0, 0, 10, 0));
  ASSERT_NE(ring, 0u);
  EXPECT_EQ(send(ring, 0x80), 1u);
  call(symbols::sym_TaskRunAll, {});  // clock 256 of 512: sizes X 2, Y 3
  struct Look {
    const char* what;
    u32 flags, kind, orientation;
    u32 type, count, stride;
  };
  // Steps are 30 degrees. A full fan has a centre and 13 rim points, the last repeating the first,
  // so 14 vertices; a half has a centre and 7, so 8; a strip has 13 centre and rim pairs, so 26.
  // The 24-byte vertex adds u and v in front of colour and position.
  const Look looks[] = {
      {"flat fan", 0, 0, 0, 5, 14, 16},
      {"half ring", 0, 0x400, 0, 5, 8, 16},
      {"lying flat (x, 0, y)", 0, 0, 4, 5, 14, 16},
      {"textured strip", 0x80, 0, 0, 4, 26, 24},
  };
  for (const Look& l : looks) {
    poke(ring, l.flags);
    poke(ring + kRingKindFlags, l.kind);
    poke(first_item(ring) + kItemOrientation, l.orientation);
    const u32 list = call(symbols::sym_eft_objects_list_begin, {});
    // No frame is run inside this loop, so every look is drawn at the same clock and the same
    // sizes.
    EXPECT_EQ(send(ring, 0x80), 1u) << l.what;
    const std::vector<Primitive> drawn = primitives(list);
    ASSERT_EQ(drawn.size(), 1u) << l.what;
    EXPECT_EQ(drawn[0].type, l.type) << l.what;
    ASSERT_EQ(drawn[0].count, l.count) << l.what;
    const bool strip = l.type == 4;
    // Position fills the last 12 bytes of a vertex with the colour just before it: offsets 4 and 0
    // at stride 16, 12 and 8 at stride 24.
    const u32 steps = strip ? l.count / 2 : l.count - 1, position = l.stride - 12, colour = l.stride - 16;
    for (u32 j = 0; j < steps; ++j) {
      // A fan shares vertex 0 as its only centre, while a strip repeats the centre in front of
      // each rim point.
      const u32 centre = drawn[0].vertices + l.stride * (strip ? 2 * j : 0);
      const u32 rim = strip ? centre + l.stride : drawn[0].vertices + l.stride * (j + 1);
      const double a = 2.0 * M_PI * 30.0 * j / 360.0;
      // Sizes are full widths, so 2 and 3 give radii 1 and 1.5. At j = 3, 90 degrees, the rim
      // point is (1, 3.5, 3), or (1, 2, 4.5) when lying flat.
      const float x = static_cast<float>(std::cos(a)) * 1.0f, y = static_cast<float>(std::sin(a)) * 1.5f;
      const float want[3] = {1.0f + x, 2.0f + (l.orientation == 4 ? 0.0f : y), 3.0f + (l.orientation == 4 ? y : 0.0f)};
      for (u32 c = 0; c < 3; ++c) EXPECT_NEAR(real(rim + position + 4 * c), want[c], 2e-4) << l.what << " " << j;
      EXPECT_EQ(real(centre + position), 1.0f) << l.what;
      EXPECT_EQ(word(centre + colour), 0xFF0000FFu) << l.what;
      EXPECT_EQ(word(rim + colour), 0x8000FF00u) << l.what;
      if (!strip) continue;
      EXPECT_EQ(real(centre), 2.0f * 30.0f * static_cast<float>(j)) << "u = u scale x the step's degrees";
      EXPECT_EQ(real(centre + 4), 0.0f);
      EXPECT_EQ(real(rim + 4), 1.0f);
    }
  }
  // Nothing without segments, nor while hidden with its owner.
  poke(ring + kSegments, 0);
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  send(ring, 0x80);
  EXPECT_TRUE(primitives(list).empty());
}

TEST_F(RingTest, KillsEndOrFadeItByFlagIdAndCode) {
  struct Row {
    const char* what;
    u32 kind;
    i32 id, code;
    u32 answer, state;
  };
  // State 2 means the kill left the ring alone. Kill-all goes straight to 241, while a match on id
  // and code starts the ordinary ending at 239.
  const Row rows[] = {
      {"kill-all", 0, 0, 1001, 1, 241},
      {"kill-all spares 0x100", 0x100, 0, 1001, 0, 2},
      {"kill-all with 0x100 still matches its id", 0x100, 120, 1001, 0, 2},
      {"its id and code", 0, 120, 44, 1, 239},
      {"another id", 0, 121, 44, 0, 2},
      {"another code", 0, 120, 1010, 0, 2},
  };
  for (const Row& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    const u32 ring = spawn(ring_block(0, r.kind, 100, 0, 0, 0, 10, 0));
    // One frame takes the ring, which has no fade-in, into state 2, the state that spared rows
    // must keep.
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(kill(r.id, r.code), r.answer) << r.what;
    EXPECT_EQ(word(ring + kRingState), r.state) << r.what;
  }
  // The end message frees it at once.
  call(symbols::sym_eft_objects_setup, {});
  const u32 ring = spawn(ring_block(0, 0, 100, 0, 0, 0, 10, 0));
  EXPECT_EQ(send(ring, 1), 1u);
  EXPECT_FALSE(live(ring));
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolRingItems}), 128u);
}

TEST_F(RingTest, EmptyPoolsGiveNullOrFewerCirclesAndEveryRecordComesBack) {
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  // Asking for more circles than the pool holds still makes a ring, with the 128 there are.
  const u32 big = call(symbols::sym_EftRingCreate, {130, owner_, 0, 18});
  ASSERT_NE(big, 0u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolRingItems}), 0u) << "130 asked, 128 taken";
  for (int i = 1; i < 64; ++i) {
    const u32 ring = call(symbols::sym_EftRingCreate, {1, owner_, 0, 18});
    ASSERT_NE(ring, 0u);
    // An empty list's head, at ring + 16, links to itself.
    EXPECT_EQ(word(ring + kItemsNext), ring + 16) << "no circle left: an empty list";
  }
  EXPECT_EQ(call(symbols::sym_EftRingCreate, {1, owner_, 0, 18}), 0u) << "a 65th ring";
  EXPECT_EQ(kill(0, 1001), 64u);
  // Kill-all only marks the rings as ended; they go back to the pools on this run, so the counts
  // below need it.
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolRing}), 64u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolRingItems}), 128u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
}

}  // namespace

namespace {

// The refraction look on identity matrices: a point's screen texture place is linear in it,
// (240 + R x / 2) / 512 and (136 - B y / 2) / 512 with the projection block's two factors.
class RefractionTest : public RingTest {
 protected:
  RefractionTest() {
    std::vector<u32> identity(16, 0);
    for (int i = 0; i < 4; ++i) identity[5 * i] = fbits(1.0f);
    const u32 at = block(identity, 0x800);
    // One identity block serves for both matrices. It must be loaded before the view call, and the
    // projection factors are read only after that.
    call(symbols::sym_eft_objects_load_matrices, {at, at});
    call(symbols::sym_eft_objects_view, {});
    const u32 projection = word(sys_ + 0xA4C);
    right_ = real(projection + 40);
    bottom_ = real(projection + 48);
    model_ = call(symbols::sym_eft_objects_model, {1});
    const u32 local = call(symbols::sym_MdlNodeMatrix, {model_, 0}) - 64;  // node 0's local matrix
    // Node 0 is given an identity local matrix too, so a shift along its axis is a plain change in
    // y.
    for (u32 i = 0; i < 16; ++i) poke(local + 4 * i, identity[i]);
  }
  // Only u has an upper limit here. The origin lands at u = 240 / 512 = 0.46875 and v = 136 / 512
  // = 0.265625, and v falls as y rises.
  float u_of(float x) const { return std::min(0.95f, (240.0f + right_ * x * 0.5f) / 512.0f); }
  float v_of(float y) const { return (136.0f - bottom_ * y * 0.5f) / 512.0f; }

  float right_ = 0, bottom_ = 0;
  u32 model_ = 0;
};

constexpr u32 kUScale = 56, kVScale = 60, kOptions = 144;

TEST_F(RefractionTest, TheRimSamplesThePictureFartherOutShiftedAlongNodeZeroAndLimited) {
  const u32 ring = call(symbols::sym_EftSpawnRing, {owner_, model_, block(ring_block(0x40, 0, 2, 0, 0, 0, 10, 0)), 0});
  ASSERT_NE(ring, 0u);
  send(ring, 0x80);
  call(symbols::sym_TaskRunAll, {});
  ASSERT_GT(right_, 0.0f);
  struct Look {
    const char* what;
    u32 kind, life;
    float v_scale;
    u32 options;
    float shift;
  };
  // The life is written straight into the ring and no frame runs before the draw, so its low bits
  // reach the shift as given: 0x101 selects 0.112 and 0x102 selects 0.16.
  const Look looks[] = {
      {"pushed out by 2 - the scales", 0, 0x100, 1.5f, 0, 0.0f},
      {"sampled 0.112 up on low life bits 0 and 1", 0x2000, 0x101, 1.5f, 0, 0.112f},
      {"sampled 0.16 up on low life bits 2 and 3", 0x2000, 0x102, 1.5f, 0, 0.16f},
      {"sampled 0.16 down", 0x4000, 0x103, 1.5f, 0, -0.16f},
      {"the rim's v at most 0.56", 0, 0x100, -20.0f, 1, 0.0f},
  };
  // Records that the limit was really reached; without it the last row would pass even if no v
  // ever came near 0.56.
  bool limited = false;
  std::array<float, 2> plain[14] = {};
  for (const Look& l : looks) {
    poke(ring + kRingKindFlags, l.kind);
    poke(ring + kRingLife, l.life);
    poke(ring + kVScale, fbits(l.v_scale));
    poke(ring + kOptions, l.options);
    const u32 list = call(symbols::sym_eft_objects_list_begin, {});
    EXPECT_EQ(send(ring, 0x80), 1u) << l.what;
    const std::vector<Primitive> drawn = primitives(list);
    ASSERT_EQ(drawn.size(), 1u) << l.what;
    EXPECT_EQ(drawn[0].type, 5u) << l.what << ": a fan";
    ASSERT_EQ(drawn[0].count, 14u) << l.what << ": the centre and 13 rim points, the last closing the fan";
    const u32 centre = drawn[0].vertices;
    const float u0 = real(centre), v0 = real(centre + 4);
    EXPECT_EQ(u0, u_of(real(centre + 12))) << l.what;
    EXPECT_EQ(v0, v_of(real(centre + 16))) << l.what;
    EXPECT_EQ(word(centre + 8), 0xFF0000FFu) << l.what;
    const float us = real(ring + kUScale);
    for (u32 j = 1; j < 14; ++j) {
      const u32 rim = centre + 24 * j;
      const float x = real(rim + 12), y = real(rim + 16);
      // The shift moves only the sampled point: the vertex is the plain rim's.
      if (&l == looks) plain[j] = {x, y};
      EXPECT_EQ(x, plain[j][0]) << l.what << " " << j;
      EXPECT_EQ(y, plain[j][1]) << l.what << " " << j;
      const float u1 = u_of(x), v1 = v_of(y + l.shift);
      // The rim's sample lies at 2 - scale of the way from the centre's v to its own: 1.5 gives
      // half way, and -20 gives 22 times the distance, enough to pass 0.56. The product is taken
      // in double and then narrowed because the comparison below is exact.
      float want_v = static_cast<float>(v0 + (2.0 - l.v_scale) * (static_cast<double>(v1) - v0));
      if (l.options != 0 && want_v > 0.56f) want_v = 0.56f, limited = true;
      EXPECT_EQ(real(rim), static_cast<float>(u0 + (2.0 - us) * (static_cast<double>(u1) - u0))) << l.what << " " << j;
      EXPECT_EQ(real(rim + 4), want_v) << l.what << " " << j;
      EXPECT_EQ(word(rim + 8), 0x8000FF00u) << l.what;
    }
  }
  EXPECT_TRUE(limited) << "some rim v was over 0.56";
}

}  // namespace
