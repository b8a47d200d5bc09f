// The shards and their two owners, the screen shatter and the shock ring, on the recompiled
// code: rings grown and broken frame by frame, N then 2N shards a ring, the shards' flight,
// spin axes, blinking and fading, the draws' vertex words, the capture side, the screen plane's
// own angle table, the unprojection's fixed plane, kills and pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

// Drives the guest's shatter and shock ring code by symbol and checks the words it leaves in guest
// memory. A test fills a parameter block, words() flattens it, and a create call turns it into an
// object's address, or 0 when the pool is empty. frame() then steps the tasks, and the tests read
// state, clocks, shards and drawn vertices back at fixed byte offsets. State 1 covers growing and
// breaking, 2 follows the last break, 239 and 240 are the fade, and 241 is the end, after which
// the next frame frees the object. Expectations name exact frames, so adding or dropping a frame()
// call shifts the checks after it.
constexpr u32 kPoolShatter = 16, kPoolShards = 26, kPoolShockRing = 29, kShards = 320;
// EftShatter and EftShockRing words; EftShard words.
constexpr u32 kListNext = 8, kShatterFlags = 76, kShatterState = 80, kShatterSegments = 96, kShatterAngles = 216;
constexpr u32 kShatterAngleCount = 220, kShatterOwnAngles = 224, kShatterClock = 148;
constexpr u32 kShockRingState = 80, kShockRingClock = 156;
// Byte offsets into a shard. The spin matrix has rows of four floats, so its diagonal lies 20
// bytes apart, and the colour is held as floats with alpha at +12.
constexpr u32 kShardSpin = 80, kShardPosition = 64, kShardVelocity = 144, kShardColour = 204, kShardPhase = 268;
constexpr u32 kShardAfterLife = 264;

// A shatter block: flags, list, N, R, repeat, life, fade-out, delay, shard after-life, life
// min and max, grow and break intervals, break delay, gravity, radius, speeds, spins, angles
// A and B, keep, zoom, capture countdown, colours, kill code and id, then the two tables.
struct ShatterBlock {
  u32 flags = 0x4;
  i32 segments = 6, rings = 3, repeat = 1, life = 0, fade_out = 4, delay = 0;
  // A break delay of -1 starts breaking in the frame that completes the growth, while 0 means the
  // rings never break.
  i32 after_life = 0, life_min = 100, life_max = 101, grow = 1, brk = 1, break_delay = -1;
  // Equal minimum and maximum leave one possible speed, so a test can name the exact velocity.
  float gravity = 0.0f, radius = 3.0f, speed_min = 100.0f, speed_max = 100.0f, spin_min = 10.0f, spin_max = 20.0f;
  float a_min = 90.0f, a_max = 90.0f, b_min = 0.0f, b_max = 0.0f, keep = 1.0f, zoom = 1.0f;
  i32 countdown = -1;
  u32 colour = 0x80FFFFFF, end_colour = 0x80FFFFFF;
  i32 kill_code = 0, kill_id = 0;
  std::vector<float> scales, angles;

  // The order is the guest's block layout, so a field added or moved here shifts what the guest
  // reads after it. Each table is preceded by its length, and an empty one is just a zero count.
  std::vector<u32> words() const {
    std::vector<u32> w = {flags, u32(segments), u32(rings), u32(repeat), u32(life), u32(fade_out), u32(delay),
                          u32(after_life), u32(life_min), u32(life_max), u32(grow), u32(brk), u32(break_delay)};
    for (float f : {gravity, radius, speed_min, speed_max, spin_min, spin_max, a_min, a_max, b_min, b_max, keep, zoom})
      w.push_back(fbits(f));
    for (u32 v : {u32(countdown), colour, end_colour, u32(kill_code), u32(kill_id), u32(scales.size())}) w.push_back(v);
    for (float f : scales) w.push_back(fbits(f));
    w.push_back(u32(angles.size()));
    for (float f : angles) w.push_back(fbits(f));
    // Goes in last, directly after the flags, and pushes the segment count to word 2.
    // RingBlock::words() writes the same 18 in place.
    w.insert(w.begin() + 1, 18);  // the task list
    return w;
  }
};

// A shock ring block: the shatter's first words, then height, inner and outer radius, the
// shard motion, the two pulls, colours, kill code and id.
struct RingBlock {
  u32 flags = 0x4;
  i32 segments = 4, rings = 2, repeat = 1, life = 0, fade_out = 4, delay = 0;
  // Unlike the shatter's default of -1, 0 here builds a ring that never breaks, so tests that want
  // shards or an ending must set the delay.
  i32 after_life = 0, life_min = 100, life_max = 101, grow = 1, brk = 1, break_delay = 0;
  float gravity = 0.0f, height = 2.0f, inner = 1.0f, outer = 3.0f;
  // In order: speed min and max, spin min and max, the two A angles, the two B angles, and keep,
  // with the same values as the shatter's defaults.
  float motion[9] = {100.0f, 100.0f, 10.0f, 20.0f, 90.0f, 90.0f, 0.0f, 0.0f, 1.0f};
  float pull_u = 0.5f, pull_v = 0.5f;
  u32 colour = 0xFF00FF00, end_colour = 0xFF00FF00;
  i32 kill_code = 0, kill_id = 0;

  std::vector<u32> words() const {
    std::vector<u32> w = {flags, 18, u32(segments), u32(rings), u32(repeat), u32(life), u32(fade_out), u32(delay),
                          u32(after_life), u32(life_min), u32(life_max), u32(grow), u32(brk), u32(break_delay)};
    for (float f : {gravity, height, inner, outer}) w.push_back(fbits(f));
    for (float f : motion) w.push_back(fbits(f));
    for (float f : {pull_u, pull_v}) w.push_back(fbits(f));
    for (u32 v : {colour, end_colour, u32(kill_code), u32(kill_id)}) w.push_back(v);
    return w;
  }
};

class BreakTest : public EffectObjectsTest {
 protected:
  BreakTest() {
    std::array<float, 16> identity{};
    for (int i = 0; i < 4; ++i) identity[5 * i] = 1.0f;
    identity_ = floats(identity.data(), 16, 0x100);
    placed_ = identity;
    // Translation sits in elements 12 to 14, so placed geometry is offset by (1, 2, 3). The
    // different values show up a swapped axis.
    placed_[12] = 1.0f, placed_[13] = 2.0f, placed_[14] = 3.0f;
    placement_ = floats(placed_.data(), 16, 0x200);
    // With identity for both matrices, the expected screen positions can be worked out by hand
    // from the viewport numbers alone.
    call(symbols::sym_eft_objects_load_matrices, {identity_, identity_});
    sine_ = call(symbols::sym_eft_objects_sine, {});
  }
  // Stores bit patterns, not converted values, and returns the guest address. The offsets in use
  // must keep live blocks apart: 0x100 and 0x200 hold the matrices, 0x400 and 0x600 the default
  // parameter blocks.
  u32 floats(const float* f, size_t n, u32 offset) {
    std::vector<u32> w(n);
    for (size_t i = 0; i < n; ++i) w[i] = fbits(f[i]);
    return block(w, offset);
  }
  u32 shatter(const ShatterBlock& b, u32 offset = 0x400) {
    return call(symbols::sym_EftShatterCreate, {placement_, block(b.words(), offset)});
  }
  u32 ring(const RingBlock& b, u32 offset = 0x600) {
    return call(symbols::sym_EftShockRingCreate, {placement_, block(b.words(), offset)});
  }
  void frame() { call(symbols::sym_TaskRunAll, {}); }
  // Counts the shards now out of the pool, not all ever made, so it falls again when shards are
  // freed.
  u32 shards_made() { return kShards - call(symbols::sym_eft_objects_pool_free, {kPoolShards}); }
  // The shards of an owner's list, newest first.
  std::vector<u32> shards(u32 owner) {
    std::vector<u32> out;
    // A node holds the shard's address in its first word and the next node at +8; a first word of
    // 1 marks the end of the list. An empty list gives an empty vector, so callers must know
    // shards exist before using front() or back().
    for (u32 node = word(owner + kListNext); word(node) != 1; node = word(node + 8)) out.push_back(word(node));
    return out;
  }
  // The clock is a run of signed halfwords: field 0 is the number of rings grown and field 1 the
  // number broken.
  kelprun::i16 ring_clock(u32 owner, u32 at, int field) {
    return static_cast<kelprun::i16>(guest_.runtime().memory.load16(owner + at + 2 * field));
  }
  // The guest's sine and cosine of a 16-bit angle, as the game reads its table.
  float sine(i32 angle) { return real(sine_ + 4 * ((((angle & 0xFFFF) + 2) >> 2) & 16383)); }
  // A turn is 65536 units over 16384 entries, so adding 2 and shifting by 2 rounds to the nearest
  // entry, and the mask wraps the top: for sine, 65535 gives 16384, which becomes entry 0. Cosine
  // reads 4096 entries, a quarter turn, further on.
  float cosine(i32 angle) { return real(sine_ + 4 * (((((angle & 0xFFFF) + 2) >> 2) + 4096) & 16383)); }
  // The shard's spin axis: the row its rotation leaves as a unit row.
  int axis(u32 shard) {
    for (int a = 0; a < 3; ++a) {
      // Turning about one axis leaves that axis's diagonal element at exactly 1. A shard with no
      // turn at all would have three such elements and be reported as axis 0, so the result means
      // something only once the shard has spun.
      if (real(shard + kShardSpin + 20 * a) == 1.0f) return a;
    }
    return -1;
  }

  u32 identity_ = 0, placement_ = 0, sine_ = 0;
  std::array<float, 16> placed_{};
};

// With 6 segments and 3 rings, the innermost ring gives 6 shards and the other two 12 each, so the
// count runs 6, 18, 30. The first break falls in the same frame as the last growth, frame 3.
TEST_F(BreakTest, AShatterGrowsRingByRingThenBreaksNThen2NShardsARing) {
  ShatterBlock b;
  const u32 s = shatter(b);
  ASSERT_NE(s, 0u);
  // {rings grown, rings broken, shards made, state} after each frame.
  const std::array<i32, 4> want[] = {{1, 0, 0, 1}, {2, 0, 0, 1}, {3, 1, 6, 1}, {3, 2, 18, 1}, {3, 3, 30, 2}};
  for (const auto& w : want) {
    frame();
    EXPECT_EQ(ring_clock(s, kShatterClock, 0), w[0]);
    EXPECT_EQ(ring_clock(s, kShatterClock, 1), w[1]);
    EXPECT_EQ(shards_made(), static_cast<u32>(w[2]));
    EXPECT_EQ(word(s + kShatterState), static_cast<u32>(w[3]));
  }
  // The shards fly straight along the placement's -X at 1 a frame (keep 1, no gravity).
  const u32 first = shards(s).back();
  const float x0 = real(first + kShardPosition), v = real(first + kShardVelocity);
  // The block's speed of 100 arrives as 1 unit a frame.
  EXPECT_FLOAT_EQ(v, -1.0f);
  frame();
  EXPECT_FLOAT_EQ(real(first + kShardPosition), x0 - 1.0f);
  call(symbols::sym_TaskBroadcast, {0x1000});  // kill code 0 in SysWork: answers nothing
  EXPECT_EQ(word(s + kShatterState), 2u);
  // The kill-all code moves the shatter straight to state 241, and the following frame frees it
  // together with its shards.
  kill(0, 1001);
  frame();
  EXPECT_FALSE(live(s));
  EXPECT_EQ(shards_made(), 0u) << "every shard back with its owner";
}

TEST_F(BreakTest, TheFlatDiscIsAFanOfRimPointsAndClosedStrips) {
  ShatterBlock b;
  b.break_delay = 0;  // never breaks
  b.life = 10;
  const u32 s = shatter(b);
  frame();
  frame();
  // Taken before the sends, so that primitives() starts reading where their output begins.
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(s, 0x40), 1u);
  EXPECT_EQ(send(s, 0x400000), 0u) << "not a screen-pass shatter";
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].type, 5u);
  // The fan has only the 6 rim points and no centre vertex. The strip has 14 because it pairs
  // inner and outer points at 7 angles, the last pair repeating the first to close the ring.
  ASSERT_EQ(drawn[0].count, 6u);
  EXPECT_EQ(drawn[1].type, 4u);
  ASSERT_EQ(drawn[1].count, 14u);
  const auto expect_at = [&](u32 v, i32 k, i32 r, const char* what) {
    // The division truncates to 10922, and 6 times that is 65532, short of a full turn. Taking k
    // modulo 6 makes the closing pair use angle 0, so it matches the first pair exactly.
    const i32 a = (k % 6) * (65536 / 6);
    // Radius 3 over 3 rings puts the rings 1 unit apart.
    const float t = 1.0f * static_cast<float>(r);
    EXPECT_EQ(word(v), 0x80FFFFFFu) << what;
    EXPECT_FLOAT_EQ(real(v + 4), t * cosine(a) + 1.0f) << what << k;
    EXPECT_FLOAT_EQ(real(v + 8), t * sine(a) + 2.0f) << what << k;
    EXPECT_FLOAT_EQ(real(v + 12), 3.0f) << what << k;
  };
  for (i32 k = 0; k < 6; ++k) expect_at(drawn[0].vertices + 16 * k, k, 1, "fan");
  for (i32 k = 0; k <= 6; ++k) {
    // A vertex is 16 bytes, colour then x, y, z, and inner and outer points alternate, so one
    // angle takes 32 bytes.
    expect_at(drawn[1].vertices + 32 * k, k, 1, "inner");
    expect_at(drawn[1].vertices + 32 * k + 16, k, 2, "outer");
  }
  // The life counts only in a shatter that never breaks: 10 frames from the start, then the fade.
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_EQ(word(s + kShatterState), 239u);
  frame();
  EXPECT_EQ(word(s + kShatterState), 240u);
  EXPECT_EQ(real(s + 196), 0.75f) << "the fade counter 3 of 4";
  EXPECT_EQ(shards_made(), 0u);
}

TEST_F(BreakTest, SpinAxesCycleAcrossOwnersOfOneKindAndEachKindKeepsItsOwn) {
  ShatterBlock b;
  b.segments = 4;
  b.rings = 1;
  // The second block needs its own offset, or it would overwrite the first.
  const u32 one = shatter(b, 0x400), two = shatter(b, 0x500);
  RingBlock rb;
  rb.rings = 1;
  rb.break_delay = 1;
  const u32 r = ring(rb);
  frame();  // each breaks its only ring: 4, 4 and 2 x 4 shards
  std::vector<u32> made = shards(one);
  std::vector<u32> second = shards(two);
  ASSERT_EQ(made.size(), 4u);
  ASSERT_EQ(second.size(), 4u);
  // The lists run newest first, so both are reversed to get the order in which the shards were
  // made.
  std::reverse(made.begin(), made.end());
  std::reverse(second.begin(), second.end());
  made.insert(made.end(), second.begin(), second.end());
  // The second shatter carries on from the first: its first shard is number 4 and spins about axis
  // 4 % 3 = 1, not 0.
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(axis(made[i]), static_cast<int>(i % 3)) << i;
  std::vector<u32> rings = shards(r);
  ASSERT_EQ(rings.size(), 8u);
  // A counter shared with the shatters' 8 shards would start the ring at axis 8 % 3 = 2, or shift
  // the shatters' own sequence if the ring broke first.
  EXPECT_EQ(axis(rings.back()), 0) << "the shock ring's counter is its own";
  EXPECT_EQ(axis(rings[rings.size() - 2]), 1);
}

TEST_F(BreakTest, ShardsBlinkOrFadeThroughTheirAfterLife) {
  for (const bool fade : {false, true}) {
    call(symbols::sym_eft_objects_setup, {});
    ShatterBlock b;
    b.segments = 4;
    b.rings = 1;
    // The life can only be 0, so the after-life starts counting in the first frame after the
    // break.
    b.life_min = 0;
    b.life_max = 1;
    b.after_life = 4;
    b.colour = b.end_colour = 0xC8FFFFFF;
    // This bit selects fading; without it the phase cycles 1, 2, 0 and alpha stays at 200, the
    // 0xC8 of the colour.
    if (fade) b.flags |= 0x80000000u;
    const u32 s = shatter(b);
    frame();  // the ring breaks; state 2 from the next frame
    const u32 shard = shards(s).front();
    // Phase and alpha after each later frame until the shard is freed.
    const std::vector<std::pair<i32, float>> blink = {{1, 200}, {2, 200}, {0, 200}, {1, 200}, {2, 200}};
    const std::vector<std::pair<i32, float>> fading = {{-1, 200}, {-1, 150}, {-1, 100}, {-1, 50}, {-1, 0}};
    const auto& want = fade ? fading : blink;
    for (size_t i = 0; i < want.size(); ++i) {
      frame();
      EXPECT_EQ(static_cast<i32>(word(shard + kShardPhase)), want[i].first) << fade << " frame " << i;
      // When fading, alpha is 200 * (after-life + 1) / 4: a count of 2 gives 150, and -1 gives 0
      // in the frame that frees the shard.
      EXPECT_EQ(real(shard + kShardColour + 12), want[i].second) << fade << " frame " << i;
      EXPECT_EQ(static_cast<i32>(word(shard + kShardAfterLife)), 3 - static_cast<i32>(i)) << fade << " frame " << i;
    }
    EXPECT_EQ(shards_made(), 0u) << "freed in the frame its after-life runs out";
    EXPECT_EQ(word(s + kShatterState), 2u) << "that frame still stepped four shards";
    frame();
    EXPECT_EQ(word(s + kShatterState), 241u);
    frame();
    EXPECT_FALSE(live(s));
  }
}

// One broadcast and its expected outcome. own_code is the objects' kill code, id and code are what
// is sent, and handled is the answer expected from each of the two objects, whose kill id is fixed
// at 7.
struct ShatterKillRow {
  const char* what;
  u32 flags;
  i32 own_code, id, code;
  u32 state, handled;
};

// Kill-all ignores the id and jumps to 241, whereas a match of own code and id starts the fade at
// 239. Bit 0x80000 only shields from kill-all as such: an object whose own code is 1001 still
// answers it, by way of 239.
TEST_F(BreakTest, KillsEndAShatterOrAShockRingByCodeAndId) {
  const ShatterKillRow rows[] = {
      {"kill-all", 0x4, 5, 0, 1001, 241, 1},
      {"kill-all survived", 0x80004, 5, 0, 1001, 1, 0},
      {"kill-all survived, answered as its own code", 0x80004, 1001, 7, 1001, 239, 1},
      {"its code and id", 0x4, 5, 7, 5, 239, 1},
      {"its code, another id", 0x4, 5, 8, 5, 1, 0},
      {"no code of its own answers none", 0x4, 0, 7, 0, 1, 0},
  };
  for (const ShatterKillRow& r : rows) {
    // Starts each row without the last row's objects. The survivors of the second row have code 5
    // and id 7, so they would answer the fourth row's kill and double its count.
    call(symbols::sym_eft_objects_setup, {});
    ShatterBlock b;
    b.flags = r.flags;
    b.kill_code = r.own_code;
    b.kill_id = 7;
    RingBlock rb;
    rb.flags = r.flags;
    rb.kill_code = r.own_code;
    rb.kill_id = 7;
    const u32 s = shatter(b), g = ring(rb);
    frame();
    EXPECT_EQ(kill(r.id, r.code), 2 * r.handled) << r.what;
    EXPECT_EQ(word(s + kShatterState), r.state) << r.what;
    EXPECT_EQ(word(g + kShockRingState), r.state) << r.what;
  }
}

TEST_F(BreakTest, TheCaptureSideIsThePowerOfTwoThatHoldsTheDiscUpTo512) {
  // A side of 0 means the disc is too large to capture: 255.99 still gets 512, but 256 gets 0.
  // 1e30 is far beyond a 32-bit integer and must give 0 as well.
  const std::pair<float, u32> rows[] = {{0.0f, 2}, {0.01f, 4}, {1.0f, 64}, {255.99f, 512}, {256.0f, 0}, {1e30f, 0}};
  for (const auto& [radius, side] : rows) {
    ShatterBlock b;
    b.radius = radius;
    const u32 s = shatter(b);
    EXPECT_EQ(call(symbols::sym_EftShatterCaptureSide, {s}), side) << radius;
    send(s, 1);
    frame();
  }
  ShatterBlock scaled;
  // The largest scale is in the middle, so taking the first or last entry would not pass for
  // finding the maximum.
  scaled.scales = {0.5f, 2.0f, -1.0f};
  const u32 s = shatter(scaled);
  EXPECT_EQ(call(symbols::sym_EftShatterCaptureSide, {s}), 64u) << "the largest scale, 2: 2049 pixels";
  // A capture past 512 fails: the shatter ends at its start, its heap as before.
  const u32 heap = call(symbols::sym_eft_objects_heap_used, {});
  ShatterBlock huge;
  huge.flags |= 0x10000000;
  huge.radius = 1e6f;
  const u32 failed = shatter(huge);
  frame();
  EXPECT_EQ(word(failed + kShatterState), 241u);
  frame();
  EXPECT_FALSE(live(failed));
  // The baseline was read with the scaled shatter already alive, and it stays alive, so only
  // memory kept by the failed capture could change the figure.
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), heap);
}

TEST_F(BreakTest, ScreenModeWritesItsFourAnglesIntoItsOwnTable) {
  call(symbols::sym_eft_objects_view, {});
  ShatterBlock b;
  b.flags |= 0x20000000;
  b.angles = {10.0f, 20.0f};  // a table too short for the four corners
  // Kept so that the block in guest memory can be compared with what was written, which is also
  // why this test creates the shatter without the helper.
  const std::vector<u32> words = b.words();
  const u32 at = block(words, 0x400);
  const u32 s = call(symbols::sym_EftShatterCreate, {placement_, at});
  frame();
  // The pointer must lead into the shatter itself. Four angles written through the block's table
  // of two would run past its end.
  EXPECT_EQ(word(s + kShatterAngles), s + kShatterOwnAngles);
  EXPECT_EQ(word(s + kShatterAngleCount), 4u);
  EXPECT_EQ(guest_.runtime().memory.load16(s + kShatterSegments), 4u);
  const float a2 = real(s + kShatterOwnAngles);
  // This angle comes from the view, so only its sign is checked; the other three are pinned to it
  // or to half and full turns.
  EXPECT_GT(a2, 0.0f);
  EXPECT_EQ(real(s + kShatterOwnAngles + 4), 180.0f);
  EXPECT_EQ(real(s + kShatterOwnAngles + 8), 180.0f + a2);
  EXPECT_EQ(real(s + kShatterOwnAngles + 12), 360.0f);
  // The caller's block must come through unchanged, since other shatters may be made from it.
  for (size_t i = 0; i < words.size(); ++i) EXPECT_EQ(word(at + 4 * static_cast<u32>(i)), words[i]) << i;
}

TEST_F(BreakTest, UnprojectionKeepsItsViewportShiftAndWidening) {
  // Identity matrices: x = 2.1 (sx - 239) / (w / 2), y = -2.1 (sy - 135) / (h / 2), z = z / (z - 1)
  // with the frame's w = 479, h = 271 and depth 65500.
  const std::pair<float, float> points[] = {{240, 136}, {480, 0}, {0, 272}};
  for (const auto& [sx, sy] : points) {
    const float point[2] = {sx, sy};
    const u32 out = call(symbols::sym_eft_objects_unproject, {floats(point, 2, 0x300)});
    // The shift is 239, not 240, so the point (240, 136) does not map to zero: x is 2.1 * 1 /
    // 239.5, about 0.0088. At 480 the widening gives about 2.113.
    EXPECT_NEAR(real(out), 2.1f * (sx - 239.0f) / 239.5f, 1e-4f) << sx;
    EXPECT_NEAR(real(out + 4), -2.1f * (sy - 135.0f) / 135.5f, 1e-4f) << sy;
    // The depth does not depend on the point: each one lands on the same plane.
    EXPECT_NEAR(real(out + 8), 65500.0f / 65499.0f, 1e-4f);
    EXPECT_EQ(real(out + 12), 1.0f);
  }
}

TEST_F(BreakTest, AShockRingRisesWidensAndClampsItsScreenCoordinates) {
  RingBlock b;
  b.flags |= 0x1000000;
  b.break_delay = 0;
  const u32 r = ring(b);
  frame();
  frame();
  EXPECT_EQ(ring_clock(r, kShockRingClock, 0), 2);
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(r, 0x40), 0u) << "screen mode draws only in the screen pass";
  EXPECT_EQ(send(r, 0x400000), 1u);
  const std::vector<Primitive> drawn = primitives(list);
  ASSERT_EQ(drawn.size(), 2u);
  // With identity matrices a point lands at 240 + 479 x / 2, 136 - 271 y / 2.
  const auto uv_of = [](float x, float y) {
    // Only u is capped at 0.95, and this happens before the pull towards the inner edge, so it
    // affects the pulled value as well as the final one.
    return std::pair<float, float>{std::min((240.0f + 479.0f * x * 0.5f) / 512.0f, 0.95f),
                                   (136.0f - 271.0f * y * 0.5f) / 512.0f};
  };
  const auto clamp = [](float v, float hi) { return std::max(0.0f, std::min(v, hi)); };
  // Filled while i and e are both 0 and read by all later edges, so the innermost edge must be
  // visited first. The values are kept before clamping.
  std::vector<std::pair<float, float>> inner(5);
  for (u32 i = 0; i < 2; ++i) {
    ASSERT_EQ(drawn[i].count, 10u);
    for (u32 k = 0; k <= 4; ++k) {
      const i32 a = static_cast<i32>(k) * (65536 / 4);
      for (u32 e = 0; e < 2; ++e) {
        // Vertices here are 24 bytes, with the texture coordinates first and the position at +12.
        const u32 v = drawn[i].vertices + 24 * (2 * k + e);
        const u32 edge = i + e;
        const float radius = 1.0f + static_cast<float>(edge);
        // Edges run from radius 1 to 3 and rise by half of the height 2 each, on top of the
        // placement's x of 1 and y of 2. Edge 1 is therefore at radius 2 and y 3.
        const float x = cosine(a) * radius + 1.0f, y = static_cast<float>(edge) / 2.0f * 2.0f + 2.0f;
        EXPECT_FLOAT_EQ(real(v + 12), x) << i << k << e;
        EXPECT_FLOAT_EQ(real(v + 16), y) << i << k << e;
        auto [u, w] = uv_of(x, y);
        if (edge == 0) {
          inner[k] = {u, w};
        } else {
          // A pull of 0.5 goes halfway back to the inner edge. At k = 2, edge 0 has x 0 and u
          // 0.46875, edge 1 has x -1 and u about 0.001, and the result is about 0.235.
          u = inner[k].first + 0.5f * (u - inner[k].first);
          w = inner[k].second + 0.5f * (w - inner[k].second);
        }
        EXPECT_NEAR(real(v), clamp(u, 0.9375f), 1e-6f) << i << k << e;
        // All y values here are 2 or more, which puts v below 0, so the lower clamp decides each
        // of them.
        EXPECT_NEAR(real(v + 4), clamp(w, 0.53125f), 1e-6f) << i << k << e;
        // Checked without tolerance, because the comparison above would let a value slip slightly
        // past the limit.
        EXPECT_LE(real(v), 0.9375f);
        EXPECT_LE(real(v + 4), 0.53125f);
      }
    }
  }
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolShockRing}), 29u);
}

TEST_F(BreakTest, AShockRingWithoutShardsEndsTheFrameAfterItsLastRingGoes) {
  RingBlock b;
  // This bit makes rings break without producing shards, so nothing holds the object in state 2
  // and it moves to 241 a frame later.
  b.flags |= 0x800000;
  b.break_delay = -1;
  const u32 r = ring(b);
  frame();
  frame();  // complete: the first ring breaks in the same frame
  EXPECT_EQ(ring_clock(r, kShockRingClock, 1), 1);
  frame();
  EXPECT_EQ(word(r + kShockRingState), 2u);
  EXPECT_EQ(shards_made(), 0u);
  frame();
  EXPECT_EQ(word(r + kShockRingState), 241u);
  frame();
  EXPECT_FALSE(live(r));
  // Fewer than 3 segments: gone at its first step.
  RingBlock thin;
  thin.segments = 2;
  const u32 t = ring(thin);
  frame();
  EXPECT_EQ(word(t + kShockRingState), 241u);
}

TEST_F(BreakTest, EmptyPoolsGiveNullAndEverythingComesBack) {
  const u32 heap = call(symbols::sym_eft_objects_heap_used, {});
  ShatterBlock b;
  // The pool holds exactly 20 shatters, and the next create must return 0. They can share one
  // block address because its contents are the same each time.
  for (int i = 0; i < 20; ++i) ASSERT_NE(shatter(b), 0u) << i;
  EXPECT_EQ(shatter(b), 0u);
  RingBlock rb;
  rb.flags |= 0x1000000;
  rb.break_delay = -1;
  for (int i = 0; i < 30; ++i) ASSERT_NE(ring(rb), 0u) << i;
  EXPECT_EQ(ring(rb), 0u);
  // A shatter needs 5 frames to break all its rings. The 20 shatters alone ask for 20 * 30 = 600
  // shards, well over the 320 available.
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(shards_made(), kShards) << "the shard pool runs dry; the rest of the rings still break";
  kill(0, 1001);
  frame();
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolShatter}), 20u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolShockRing}), 30u);
  EXPECT_EQ(shards_made(), 0u);
  // Compared with the reading taken before anything was made, so memory still held by a killed
  // object would show.
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), heap);
}

}  // namespace
