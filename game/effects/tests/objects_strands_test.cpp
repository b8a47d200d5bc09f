// The node strands on the recompiled code: the spawn's node groups and block words, the heads'
// travel along the chain with their points, the fade and end, the loop's releases, the
// messages and the ribbon drawn, against a model of the rules worked here.
#include <algorithm>
#include <array>
#include <cmath>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

// The first two are pool numbers handed to eft_objects_pool_free. The third is an offset from
// sys_, and the last is the bit that must be set in that word for a spawn to answer anything but
// 0.
constexpr u32 kPoolStrands = 7, kPoolStrandRecords = 25, kDrawEnable = 0x478, kStrandsAllowed = 0x8;
// EftStrands words.
constexpr u32 kFirst = 8, kStrandsFlags = 12, kStrandsKindFlags = 16, kStrandsState = 20, kNodeList = 44,
              kNodeCount = 88, kStrandCount = 90, kHalfPoints = 94, kSpeed = 96, kHalfWidth = 100, kSpacing = 104,
              kStrandsAlpha = 112, kBaseAngle = 116, kReleaseInterval = 128, kReleaseCounter = 130, kLoopFrames = 132,
              kStrandsKillCode = 136;
// EftStrand words.
constexpr u32 kStrandNext = 8, kStrandFlags = 12, kStrandState = 14, kStrandSpeed = 20, kDistance = 24, kSegment = 28,
              kPointDistance = 32, kPointAngle = 36, kPointRadius = 40, kStrandAlpha = 48, kPointSegment = 56,
              kPointCount = 62, kPointNewest = 64;


// Block words 0-16 with the strand counts, speed, half-width, spacing (hundredths) and flags.
std::vector<u32> strands_block(u32 flags, u32 kind, i32 strands, i32 points, float speed, float spacing,
                               i32 interval = 0, i32 loop = 0) {
  // Speed, half-width and spacing go in as hundredths, so 30 reads back as 0.3, the fixed 10 as
  // 0.1 and 20 as 0.2. The closing 55 is the kill code that the message rows match or miss.
  return {flags, kind, 0, 0, 0, 0, 0, static_cast<u32>(strands), static_cast<u32>(points), fbits(speed),
          fbits(10.0f), fbits(spacing), fbits(0.0f), fbits(1.0f), static_cast<u32>(interval),
          static_cast<u32>(loop), 55};
}

// Effects are named by their record address s, while live, send and expect_kill take s + 4, one
// word further on.
class StrandsTest : public EffectObjectsTest {
 protected:
  void SetUp() override {
    model_ = call(symbols::sym_eft_objects_model, {8});
    // Node n stands at x = n, so a segment between neighbours is one unit long, and segment number
    // plus distance is directly an x coordinate. The travel model and the ribbon test both rest on
    // this.
    for (u32 n = 0; n < 8; ++n) place(n, static_cast<float>(n), 0.0f);
    std::vector<u32> radii(8, fbits(0.5f));
    // The radii sit at 2048, clear of the node groups that spawn writes at 1024, so one radii
    // block serves the spawns of a whole test.
    radii_ = block(radii, 2048);
    poke(sys_ + kDrawEnable, kStrandsAllowed);
  }
  void place(u32 node, float x, float y) {
    // Only the x and y translation of the node's matrix are written, at words 12 and 13.
    const u32 m = call(symbols::sym_MdlNodeMatrix, {model_, node});
    poke(m + 48, fbits(x));
    poke(m + 52, fbits(y));
  }
  // A group is a node count followed by node numbers; -1 separates groups and -2 ends the list. In
  // {2, 5, 6, -1, 1, 7, -2} the first group has nodes 5 and 6 and the second has node 7 alone.
  u32 spawn(const std::vector<u32>& words, const std::vector<i32>& groups, u32 owner = 0) {
    const u32 b = block(words);
    group_ = block(std::vector<u32>(groups.begin(), groups.end()), 1024);
    return call(symbols::sym_EftSpawnStrands, {owner, model_, 0, b, group_, radii_});
  }
  // A 16-bit field, as read from its aligned word.
  u32 half(u32 address) { return (word(address & ~3u) >> (8 * (address & 3))) & 0xFFFF; }
  // Sign-extends the field, for counters and indexes that are compared as signed numbers.
  i32 s16(u32 address) { return static_cast<kelprun::i16>(half(address)); }
  // Follows i links from the effect's first list node. i must stay below the strand count: the
  // list closes on the effect itself, so one link too many would read the effect's words as a list
  // node.
  u32 strand(u32 s, u32 i = 0) {
    u32 t = word(s + kFirst);
    while (i-- > 0) t = word(t + kStrandNext);
    return word(t);  // the list node's data word
  }
  // Counts the strands whose flag bit 0 is clear, which are the released ones. The walk ends when
  // the link comes back to s, the list's own head.
  u32 active(u32 s) {
    u32 n = 0;
    for (u32 l = word(s + kFirst); l != s; l = word(l + kStrandNext)) n += (half(word(l) + kStrandFlags) & 1) == 0;
    return n;
  }

  // group_ keeps the address of the latest group list, so a test can work out where the effect's
  // node list should point.
  u32 model_ = 0, radii_ = 0, group_ = 0;
};

TEST_F(StrandsTest, EachNodeGroupMakesAnEffectWithTheBlocksWords) {
  poke(sys_ + kDrawEnable, 0);
  EXPECT_EQ(spawn(strands_block(0, 0, 2, 8, 30, 20), {2, 5, 6, -1, 1, 7, -2}), 0u) << "strands not allowed";
  poke(sys_ + kDrawEnable, kStrandsAllowed);
  const u32 s = spawn(strands_block(0, 0, 2, 8, 30, 20), {2, 5, 6, -1, 1, 7, -2});
  ASSERT_NE(s, 0u);
  // The pool holds 24 effects and 120 strand records when nothing is spawned. Two groups with two
  // strands each take 2 and 4 of them, which leaves 22 and 116.
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolStrands}), 22u) << "two groups, two effects";
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolStrandRecords}), 116u);
  // The second group begins at word 4 of the list, just after the -1, hence 16 bytes on. The
  // pointer is to its count word, not to its first node.
  EXPECT_EQ(word(s + kNodeList), group_ + 16) << "the answer is the last group's";
  EXPECT_EQ(half(s + kNodeCount), 1u);
  EXPECT_EQ(half(s + kStrandCount), 2u);
  // Half of the 8 points. The travel model divides a strand's alpha by this number to get its fade
  // step.
  EXPECT_EQ(half(s + kHalfPoints), 4u);
  EXPECT_FLOAT_EQ(real(s + kSpeed), 0.3f);
  EXPECT_FLOAT_EQ(real(s + kHalfWidth), 0.1f);
  EXPECT_FLOAT_EQ(real(s + kSpacing), 0.2f);
  EXPECT_EQ(real(s + kStrandsAlpha), 1.0f);
  EXPECT_EQ(word(s + kStrandsKillCode), 55u);
  // The first points' angles spread evenly from a random start below 360 / strands.
  const float a0 = real(word(strand(s, 0) + kPointAngle)), a1 = real(word(strand(s, 1) + kPointAngle));
  EXPECT_GE(a0, 0.0f);
  EXPECT_LT(a0, 180.0f);
  EXPECT_FLOAT_EQ(a1 - a0, 180.0f);

  struct Row {
    const char* what;
    u32 flags, kind, flags_after;
    i32 counter;
  };
  // The flags gain bits 0x1 and 0x80 by default: 0x4 becomes 0x85. Each of the two kind bits holds
  // back one of them, giving 0x5 and 0x84.
  const Row rows[] = {
      {"depth test and bit 0x80 gained", 0x4, 0, 0x85, 0},
      {"kind 0x400 keeps 0x80 off", 0x4, 0x400, 0x5, 0},
      {"kind 0x800 takes the depth test away", 0x4, 0x800, 0x84, 0},
      {"0x2000 starts the release counter at the interval", 0x2000, 0, 0x2081, 6},
  };
  for (const Row& r : rows) {
    // Each row starts from a new setup so the rows don't share pools, and the enable bit is poked
    // after it because the spawn that follows depends on it.
    call(symbols::sym_eft_objects_setup, {});
    poke(sys_ + kDrawEnable, kStrandsAllowed);
    // The interval of 6 is the same in the four rows, so a counter of 6 in the last one can only
    // come from its 0x2000 flag.
    const u32 one = spawn(strands_block(r.flags, r.kind, 1, 8, 30, 20, 6, 0), {1, 2, -2});
    ASSERT_NE(one, 0u) << r.what;
    EXPECT_EQ(word(one + kStrandsFlags), r.flags_after) << r.what;
    EXPECT_EQ(s16(one + kReleaseCounter), r.counter) << r.what;
    EXPECT_EQ(s16(one + kReleaseInterval), 6) << r.what;
  }
}

TEST_F(StrandsTest, RefusedAndBoundedBlocks) {
  // Taken before the refused spawns, so the comparison at the end also catches memory that a
  // refusal failed to give back.
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  EXPECT_EQ(spawn(strands_block(0, 0, 1, 0, 30, 20), {2, 0, 1, -2}), 0u) << "no point a strand";
  EXPECT_EQ(spawn(strands_block(0, 0, 0, 8, 30, 20), {2, 0, 1, -2}), 0u) << "no strand";
  // 0x8000 is 32768, one more than a signed 16-bit index can hold.
  EXPECT_EQ(spawn(strands_block(0, 0, 1, 0x8000, 30, 20), {2, 0, 1, -2}), 0u) << "a ring past an s16";
  // A group's count bounds the nodes its arrays hold, whatever follows it.
  const u32 s = spawn(strands_block(0, 0, 1, 8, 30, 20), {2, 0, 1, 2, 3, 4, -2});
  ASSERT_NE(s, 0u);
  // The count of 2 takes nodes 0 and 1; the 2, 3 and 4 that follow are not added.
  EXPECT_EQ(half(s + kNodeCount), 2u);
  // A node without a matrix is skipped.
  const u32 t = spawn(strands_block(0, 0, 1, 8, 30, 20), {3, 0, 40, 1, -2});
  ASSERT_NE(t, 0u);
  // Node 40 lies outside the 8 nodes placed in SetUp, so three listed nodes leave a chain of two.
  EXPECT_EQ(half(t + kNodeCount), 2u);
  // A spacing of 0 places no point (it would loop for ever) and the strand still travels.
  const u32 u = spawn(strands_block(0, 0x8, 1, 8, 30, 0), {2, 0, 1, -2});
  ASSERT_NE(u, 0u);
  for (int f = 0; f < 3; ++f) call(symbols::sym_TaskRunAll, {});
  // The single point is the one a strand starts with. The distance check after it shows that the
  // head moved although no point was laid.
  EXPECT_EQ(half(strand(u) + kPointCount), 1u);
  EXPECT_GT(real(strand(u) + kDistance), 0.0f);
  // The three effects that did spawn (s, t and u) are counted; the three refused blocks left
  // nothing to kill.
  EXPECT_EQ(kill(0, 1001), 3u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolStrands}), 24u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolStrandRecords}), 120u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
}

// The rules' travel of one strand with fixed speed and spacing along nodes at x = 0, 1, 2.
struct HostStrand {
  // Distance travelled in a frame and spacing between points, both in chain units.
  float speed, gap;
  i32 segment = 0, state = 0;
  float distance = 0, advance = 0, alpha = 1.0f, fade = 0;
  // The ring starts with one point already in it, at index 0 with radius 0. The capacity of 8 must
  // match the points word of the block the test spawns.
  i32 count = 1, newest = 0, capacity = 8;
  i32 point_segment[8] = {};
  float point_distance[8] = {};
  float point_radius[8] = {};  // 0 for the first point, 0.5 once placed

  // One frame of the strand. Travel is state 1, arrival sets 239, and the next frame turns that
  // into 240 and already takes its first fade step.
  void frame(i32 half_points) {
    if (state == 239) state = 240, fade = alpha / static_cast<float>(half_points);
    if (state == 240) {
      alpha -= fade;
      // The comparison is strict. With half_points 4 the alpha goes 0.75, 0.5, 0.25, 0, and only
      // the fifth step, to -0.25, ends the strand.
      if (alpha < 0.0f) state = 241;
      return;
    }
    if (state == 241) return;
    state = 1;
    float step = speed;
    // Carries the step over node boundaries. From distance 0.9 with step 0.3, 0.1 is used up to
    // the node and the head lands 0.2 into the next segment. A step that reaches the node exactly
    // stays in the old segment at distance 1.
    while (1.0f - distance < step) {
      // Segment 1 is the last of a three-node chain, so the head is pinned to its end. The state
      // check after the loop then keeps the leftover step from being added.
      if (segment >= 1) {
        distance = 1.0f;
        state = 239;
        break;
      }
      step -= 1.0f - distance;
      ++segment;
      distance = 0.0f;
    }
    if (state == 1) distance += step;
    // Point spacing is counted apart from the head, with the full speed even in the frame the head
    // stops, so that frame can still lay points.
    advance += speed;
    // The remainder is kept for the next frame. At speed 0.15 and gap 0.2 the first frame lays
    // nothing, and the second reaches 0.30, lays one point and keeps 0.10. A faster strand can lay
    // two in one frame.
    while (advance >= gap) {
      advance -= gap;
      i32 seg = point_segment[newest];
      // A new point is measured from the previous point, not from the head. Its distance is
      // carried into the next segment only from segment 0; in the last segment it may run past 1.
      float d = point_distance[newest] + gap;
      while (seg < 1 && d > 1.0f) d -= 1.0f, ++seg;
      // Once count has reached the capacity, this step overwrites the oldest point and count stays
      // at 8.
      newest = (newest + 1) % capacity;
      point_segment[newest] = seg;
      point_distance[newest] = d;
      point_radius[newest] = 0.5f;
      if (count < capacity) ++count;
    }
  }
};

TEST_F(StrandsTest, TheHeadTravelsTheChainLeavingPointsThenFadesAndTheEffectEnds) {
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  const u32 s = spawn(strands_block(0, 0x8, 1, 8, 30, 20), {3, 0, 1, 2, -2});
  ASSERT_NE(s, 0u);
  const u32 t = strand(s);
  call(symbols::sym_TaskRunAll, {});
  // The speed is drawn at random from half to the whole of the block's 0.3, so it is read back and
  // given to the model. The later comparisons then hold for whichever speed came up.
  const float speed = real(t + kStrandSpeed);
  EXPECT_GE(speed, 0.15f);
  EXPECT_LT(speed, 0.3f);
  HostStrand host{speed, 0.2f};
  // Brings the model level with the guest frame already run; from here on the two are stepped in
  // pairs.
  host.frame(4);
  u32 frames = 1;
  // The bound of 40 stops the loop if the effect never ends. Two units at 0.15 to 0.3 a frame take
  // 7 to 14 frames and the fade 5 more, so 12 to 19 are expected.
  for (; live(s + 4) && frames < 40; ++frames) {
    ASSERT_EQ(half(t + kStrandState), static_cast<u32>(host.state)) << frames;
    EXPECT_EQ(word(t + kSegment), static_cast<u32>(host.segment)) << frames;
    EXPECT_NEAR(real(t + kDistance), host.distance, 1e-5) << frames;
    EXPECT_EQ(half(t + kPointCount), static_cast<u32>(host.count)) << frames;
    ASSERT_EQ(half(t + kPointNewest), static_cast<u32>(host.newest)) << frames;
    const u32 at = 4 * host.newest;
    // Segments are 16-bit entries and are indexed by 2 bytes; distances and radii are 32-bit
    // floats and use the 4-byte offset above.
    EXPECT_EQ(s16(word(t + kPointSegment) + 2 * host.newest), host.point_segment[host.newest]) << frames;
    EXPECT_NEAR(real(word(t + kPointDistance) + at), host.point_distance[host.newest], 1e-4) << frames;
    EXPECT_FLOAT_EQ(real(word(t + kPointRadius) + at), host.point_radius[host.newest]) << frames;
    EXPECT_FLOAT_EQ(real(t + kStrandAlpha), host.alpha) << frames;
    call(symbols::sym_TaskRunAll, {});
    host.frame(4);
  }
  EXPECT_EQ(host.state, 241) << "the effect ends the frame its last strand is done";
  EXPECT_GT(frames, 10u);
  EXPECT_FALSE(live(s + 4));
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolStrands}), 24u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolStrandRecords}), 120u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
}

TEST_F(StrandsTest, AOneNodeChainSendsItsStrandsToTheEndAtOnce) {
  const u32 s = spawn(strands_block(0, 0, 2, 8, 30, 20), {1, 3, -2});
  ASSERT_NE(s, 0u);
  call(symbols::sym_TaskRunAll, {});
  // With a single node there is no segment to travel, so the first step already puts both strands
  // in the arrival state.
  EXPECT_EQ(half(strand(s, 0) + kStrandState), 239u);
  EXPECT_EQ(half(strand(s, 1) + kStrandState), 239u);
  for (int f = 0; f < 6; ++f) call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(s + 4));
}

TEST_F(StrandsTest, TheLoopReleasesAStrandOnceItsCounterPassesTheInterval) {
  struct Row {
    const char* what;
    u32 flags;
    i32 loop;
    u32 active[8];  // after frames 1-8
    u32 state_at_8;
  };
  // With interval 2 the counter passes it on its third step, so releases fall on frames 3 and 6.
  // Started at the interval, it passes on frame 1 and then again on frame 4. The two strands cap
  // the count at 2. A loop of 4 frames is over before frame 6, so its second strand is never
  // released.
  const Row rows[] = {
      {"every third frame until killed", 0, -1, {0, 0, 1, 1, 1, 2, 2, 2}, 1},
      {"the first at once", 0x2000, -1, {1, 1, 1, 2, 2, 2, 2, 2}, 1},
      {"no more releases after 4 frames", 0, 4, {0, 0, 1, 1, 1, 1, 1, 1}, 2},
  };
  for (const Row& r : rows) {
    call(symbols::sym_eft_objects_setup, {});
    poke(sys_ + kDrawEnable, kStrandsAllowed);
    // Slow heads on a long chain: no strand reaches its end in these frames.
    const u32 s = spawn(strands_block(r.flags, 0x1 | 0x8, 2, 8, 1, 20, 2, r.loop), {8, 0, 1, 2, 3, 4, 5, 6, 7, -2});
    ASSERT_NE(s, 0u) << r.what;
    for (u32 f = 0; f < 8; ++f) {
      call(symbols::sym_TaskRunAll, {});
      EXPECT_EQ(active(s), r.active[f]) << r.what << " frame " << f + 1;
    }
    EXPECT_EQ(word(s + kStrandsState), r.state_at_8) << r.what;
    if (r.loop == 4) {
      EXPECT_EQ(word(s + kLoopFrames), 0u) << r.what;
    }
  }
}

TEST_F(StrandsTest, MessagesEndOrStopItGently) {
  poke(owner_ + 88, model_);  // the owner's model: its node matrices
  struct Row {
    KillCase kill;
    u32 strand_state;
  };
  // The two numbers after the code are the expected answer and kill count, then comes the effect's
  // state. An owner kill leaves a non-looping effect in state 1 and moves its strand to 239, while
  // a looping one goes to state 2 and its strand travels on.
  const Row rows[] = {
      {{"kill-all", 0x8, 0, 1001, 1, 1, 241}, 1},
      {{"its owner and code: every strand fades", 0x8, 120, 55, 1, 1, 1}, 239},
      {{"its owner and code in the loop: no more releases", 0x9, 120, 55, 1, 1, 2}, 1},
      {{"another code", 0x8, 120, 56, 0, 0, 1}, 1},
      {{"another owner", 0x8, 121, 55, 0, 0, 1}, 1},
  };
  for (const auto& [k, strand_state] : rows) {
    call(symbols::sym_eft_objects_setup, {});
    poke(sys_ + kDrawEnable, kStrandsAllowed);
    poke(owner_ + 88, model_);
    // Flag 0x2000 with interval 0 releases the looping row's strand on the first step, so the
    // strand is in state 1 before the kill is sent.
    const u32 s = spawn(strands_block(0x2000, k.kind, 1, 8, 1, 20, 0, -1), {4, 0, 1, 2, 3, -2}, owner_);
    ASSERT_NE(s, 0u) << k.what;
    call(symbols::sym_TaskRunAll, {});
    ASSERT_EQ(half(strand(s) + kStrandState), 1u) << k.what;
    expect_kill(k, s + 4);
    EXPECT_EQ(word(s + kStrandsState), k.state) << k.what;
    EXPECT_EQ(half(strand(s) + kStrandState), strand_state) << k.what;
  }
  // The end message ends it at its next step; kind 0x4 ends it once the owner's model changes.
  call(symbols::sym_eft_objects_setup, {});
  poke(sys_ + kDrawEnable, kStrandsAllowed);
  poke(owner_ + 88, model_);
  const u32 s = spawn(strands_block(0, 0x8, 1, 8, 1, 20), {4, 0, 1, 2, 3, -2}, owner_);
  EXPECT_EQ(send(s + 4, 0x1), 1u);
  // The message only sets the state; the task is still there until the next run removes it.
  EXPECT_EQ(word(s + kStrandsState), 241u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(s + 4));
  const u32 m = spawn(strands_block(0, 0x8 | 0x4, 1, 8, 1, 20), {4, 0, 1, 2, 3, -2}, owner_);
  call(symbols::sym_TaskRunAll, {});
  // The step with the model unchanged must leave the effect alive, otherwise the check after the
  // poke would prove nothing.
  ASSERT_TRUE(live(m + 4));
  poke(owner_ + 88, 0);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(m + 4)) << "state 240, then ended the same step";
}

// A reference that finds no image binds the plain default: the ribbons never sample whatever an
// earlier draw left bound.
TEST_F(StrandsTest, WithoutAnImageItsRibbonsBindTheDefaultImage) {
  const u32 texels = default_texels();
  ASSERT_NE(texels, 0u);
  const u32 s = spawn(strands_block(0, 0x8, 1, 8, 30, 20), {3, 0, 1, 2, -2});
  ASSERT_NE(s, 0u);
  // Three frames cover at least 0.45 units, enough for two laid points besides the first, so there
  // is a ribbon to draw.
  for (int f = 0; f < 3; ++f) call(symbols::sym_TaskRunAll, {});
  const u32 list = call(symbols::sym_eft_objects_list_begin, {});
  EXPECT_EQ(send(s + 4, 0x80), 1u);
  ASSERT_EQ(primitives(list).size(), 1u);
  EXPECT_EQ(bound_texels(list), texels);
}

TEST_F(StrandsTest, TheRibbonFacesTheCameraAndFadesInFromItsTail) {
  struct Look {
    const char* what;
    u32 kind;
  };
  for (const Look& look : {Look{"alpha up over one point", 0x8}, Look{"alpha up over half the points", 0x88}}) {
    call(symbols::sym_eft_objects_setup, {});
    poke(sys_ + kDrawEnable, kStrandsAllowed);
    const u32 s = spawn(strands_block(0, look.kind, 1, 8, 30, 20), {3, 0, 1, 2, -2});
    ASSERT_NE(s, 0u);
    for (int f = 0; f < 3; ++f) call(symbols::sym_TaskRunAll, {});
    const u32 t = strand(s);
    // After three frames at 0.15 to 0.3 the strand holds 3 to 5 points, so the ring has not
    // wrapped and index order is also age order.
    const i32 count = s16(t + kPointCount), newest = s16(t + kPointNewest);
    ASSERT_GE(count, 3) << look.what;
    ASSERT_LT(count, 8) << look.what << ": not yet full, the oldest is index 0";
    // A base angle other than 0 makes the draw add it to each point's own angle, as the model
    // below does.
    poke(s + kBaseAngle, fbits(10.0f));
    const u32 list = call(symbols::sym_eft_objects_list_begin, {});
    EXPECT_EQ(send(s + 4, 0x80), 1u);
    const std::vector<Primitive> drawn = primitives(list);
    ASSERT_EQ(drawn.size(), 1u) << look.what;
    const i32 n = newest + 1;
    ASSERT_EQ(drawn[0].count, static_cast<u32>(2 * n)) << look.what;
    // Point k about the x axis: angle a turns (0, -cos a, sin a) out by the radius.
    auto point = [&](i32 k) {
      const u32 at = 4 * k;
      const float a = (10.0f + real(word(t + kPointAngle) + at)) * 3.14159265f / 180.0f;
      const float d = static_cast<float>(s16(word(t + kPointSegment) + 2 * k)) + real(word(t + kPointDistance) + at);
      const float r = real(word(t + kPointRadius) + at);
      return std::array<float, 3>{d, -std::cos(a) * r, std::sin(a) * r};
    };
    // Number of points over which alpha rises from the tail. With n = 5 and kind bit 0x80 it is 2,
    // so point 1 gets 127 and point 2 gets 255; without the bit point 1 is already full.
    const float ramp = (look.kind & 0x80) != 0 ? static_cast<float>(n - 1) / 2.0f : 1.0f;
    for (i32 k = 0; k < n; ++k) {
      // The direction runs to the next point. The newest point has none, so it takes the direction
      // from the point before it.
      const auto p = point(k), q = k + 1 < n ? point(k + 1) : point(k);
      const auto from = k + 1 < n ? p : point(k - 1);
      const float dx = (k + 1 < n ? q[0] - p[0] : p[0] - from[0]), dy = (k + 1 < n ? q[1] - p[1] : p[1] - from[1]);
      const float dz = (k + 1 < n ? q[2] - p[2] : p[2] - from[2]);
      // (delta x forward) with the view's forward (0, 0, 1): (dy, -dx, 0), normalised.
      const float len = std::sqrt(dx * dx + dy * dy), wx = dy / len * 0.1f, wy = -dx / len * 0.1f;
      // Two 24-byte vertices for each point, one on either side: texture coordinates at 0 and 4,
      // colour at 8, position from 12.
      const u32 a = drawn[0].vertices + 24 * 2 * k, b = a + 24;
      EXPECT_NEAR(real(a + 12), p[0] + wx, 2e-3) << look.what << " " << k;
      EXPECT_NEAR(real(a + 16), p[1] + wy, 2e-3) << look.what << " " << k;
      EXPECT_NEAR(real(b + 12), p[0] - wx, 2e-3) << look.what << " " << k;
      EXPECT_NEAR(real(a + 20), p[2], 2e-3) << look.what << " " << k;
      EXPECT_EQ(real(a + 4), 0.0f);
      EXPECT_EQ(real(b + 4), 1.0f);
      const float share = std::min(1.0f, static_cast<float>(k) / ramp);
      // The newest point is fully transparent whatever its share, so the ribbon fades out at the
      // head as well.
      const u32 alpha = k + 1 < n ? static_cast<u32>(static_cast<i32>(255.0f * share)) : 0u;
      EXPECT_EQ(word(a + 8), 0xFFFFFFu | alpha << 24) << look.what << " " << k;
      EXPECT_EQ(word(b + 8), word(a + 8)) << look.what << " " << k;
      if (k % 2 == 0) {
        EXPECT_EQ(real(a), 0.0f) << look.what << " " << k;
      }
      if (k % 2 == 1) {
        // The texture runs 0 at even points and this span at odd ones. A length of 0.2 gives
        // 0.4225, and from about 0.31 on the cap of 0.65 holds. A newest point at an odd index
        // repeats the value from two points back, which exists because n is at least 3.
        const float span = std::min(0.65f, 0.65f * 0.65f * std::sqrt(dx * dx + dy * dy + dz * dz) / 0.2f);
        EXPECT_NEAR(real(a), k + 1 < n ? span : real(drawn[0].vertices + 24 * 2 * (k - 2)), 1e-3) << look.what << " " << k;
      }
    }
  }
}

}  // namespace
