// The swing sheet on the recompiled code: its lead-in, the B-spline points it fills into each
// edge's ring, its fade, its kills, and the strips it draws between edges, against a model of
// its rules worked here.
#include <array>

#include "objects_fixture.h"

namespace {

using namespace effect_test;

// The number the tests hand to sym_eft_objects_pool_free for the edge pool; with no sheet alive
// that call answers 48.
constexpr u32 kPoolSwingEdges = 23;
// EftSwing and EftSwingEdge words.
constexpr u32 kSwingState = 12, kCapacity = 50, kSwingCount = 52, kSwingNewest = 54, kSwingAlpha = 76,
              kShrink = 80, kSwingKindFlags = 4;
// Byte offsets within an edge. The ring holds 120 points of 12 bytes, so it ends at 48 + 1440 =
// 1488, just short of the v at 1496.
constexpr u32 kEdgeRing = 48, kEdgeV = 1496;

// The block carries data for exactly two edges, five words each, so edges must not exceed 2.
// Lengths are in hundredths: the tip's 100.0f comes out as y = 1 in the strips. The 77 is the kill
// code the kill rows use.
std::vector<u32> swing_block(u32 flags, u32 kind, i32 edges, i32 frames, i32 sub_steps, i32 lead_in, i32 life,
                             i32 fade_out) {
  return {flags, kind, 5, 18, static_cast<u32>(edges), 0, static_cast<u32>(frames), static_cast<u32>(sub_steps),
          fbits(1.0f), static_cast<u32>(lead_in), static_cast<u32>(life), static_cast<u32>(fade_out), 77,
          // edges: the blade's base and, 1 up, its tip
          0, 0, 0, 0, 0xFF112233, 0, 0, fbits(100.0f), 0, 0x80445566};
}

// The rules' fill of one edge whose point moves along x.
struct HostEdge {
  float previous = 0, current = 0;
  // Unwritten slots stay 0, and the first test compares them with the guest's ring as well.
  std::array<float, 120> ring{};
};

class SwingTest : public EffectObjectsTest {
 protected:
  // Gives 0 when no sheet was made. Otherwise it writes an identity matrix (words 0, 5, 10 and 15
  // are 1) and hooks both edges to it, so one matrix moves the whole blade.
  u32 spawn(u32 flags, u32 kind, i32 frames, i32 sub_steps, i32 lead_in, i32 life, i32 fade_out) {
    const u32 s = call(symbols::sym_EftSpawnSwing,
                       {owner_, 0, block(swing_block(flags, kind, 2, frames, sub_steps, lead_in, life, fade_out)), 0});
    if (s == 0) return 0;
    for (u32 i = 0; i < 16; ++i) poke(matrix_ + 4 * i, fbits(i % 5 == 0 ? 1.0f : 0.0f));
    // The edge list is circular and its head sits inside the sheet at +16, so reaching that
    // address ends the walk.
    for (u32 e = edge(s, 0); e != s + 16; e = word(e + kEdgeNext)) poke(e + kEdgeMatrix, matrix_);
    return s;
  }
  // Follows i links without checking for the end, so i must stay below the sheet's edge count.
  u32 edge(u32 sheet, u32 i) {
    u32 e = word(sheet + kSheetFirstEdge);
    while (i-- > 0) e = word(e + kEdgeNext);
    return e;
  }
  // Byte 48 is word 12 of the matrix, its x translation. The edges hold the matrix's address, so a
  // later step sees the new place.
  void move_to(float x) { poke(matrix_ + 48, fbits(x)); }

  u32 matrix_ = GuestCall::kInput + 4096;
};

TEST_F(SwingTest, ItFillsEachRingWithSplinePointsAndFadesAfterItsLife) {
  const u32 s = spawn(0, 0, 3, 2, 1, 4, 2);
  ASSERT_NE(s, 0u);
  // 3 frames x 2 sub-steps. Capacity, count and newest are neighbouring 16-bit fields, hence the
  // masks on the 32-bit reads.
  EXPECT_EQ(word(s + kCapacity) & 0xFFFF, 6u);
  HostEdge host;
  i32 newest = 0, count = 0;
  const u32 states[] = {1, 1, 1, 1, 239, 240, 240};
  for (u32 f = 0; f < 7; ++f) {
    const float x = static_cast<float>(f);
    move_to(x);
    call(symbols::sym_TaskRunAll, {});
    // The lead-in frame puts nothing in the ring; it only gives the spline its two earlier
    // positions.
    if (f == 0) {
      host.previous = host.current = x;
    } else {
      for (i32 k = 1; k <= 2; ++k) {
        const float d = static_cast<float>(k) / 2.0f, rest = 1.0f - d;
        // Quadratic B-spline weights, which add up to 1: 0.125, 0.75, 0.125 at d = 0.5 and 0, 0.5,
        // 0.5 at d = 1. In frame 2, with 0 and 1 behind it and x = 2, this gives 1.0 and 1.5. The
        // first write lands on newest itself, replacing the raw point left there a frame before.
        host.ring[(newest + k - 1) % 6] = host.previous * (rest * rest / 2.0f) + host.current * (0.5f + rest * d) + x * (d * d / 2.0f);
      }
      // The raw position goes one slot past the two spline points, so the sheet's head touches the
      // blade until the next frame overwrites it.
      host.ring[(newest + 2) % 6] = x;
      host.previous = host.current, host.current = x;
      newest = (newest + 2) % 6, count = std::min(6, count + 2);
    }
    ASSERT_TRUE(live(s)) << f;
    EXPECT_EQ(word(s + kSwingState), states[f]) << f;
    EXPECT_EQ(word(s + kSwingCount) & 0xFFFF, static_cast<u32>(count)) << f;
    EXPECT_EQ(word(s + kSwingNewest) & 0xFFFF, static_cast<u32>(newest)) << f;
    for (u32 i = 0; i < 6; ++i) EXPECT_NEAR(real(edge(s, 0) + kEdgeRing + 12 * i), host.ring[i], 1e-6) << f << " " << i;
  }
  EXPECT_EQ(real(s + kSwingAlpha), 0.5f) << "the fade's second frame";
  call(symbols::sym_TaskRunAll, {});
  EXPECT_FALSE(live(s));
  // Both edges are back in the pool along with the sheet.
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolSwingEdges}), 48u);
}

TEST_F(SwingTest, ItsStripsRunFromTheOldestPointAndShrinkTowardTheReferenceEdge) {
  // A life of 20 keeps the sheet out of its fade, so the alphas below come from the colours and
  // kind flags alone.
  const u32 s = spawn(0, 0, 3, 2, 1, 20, 2);
  for (u32 f = 0; f < 5; ++f) {
    move_to(static_cast<float>(f));
    call(symbols::sym_TaskRunAll, {});
  }
  ASSERT_EQ(word(s + kSwingCount) & 0xFFFF, 6u) << "full: the oldest point is newest + 1";
  const u32 newest = word(s + kSwingNewest) & 0xFFFF;
  struct Look {
    const char* what;
    u32 flags, kind;
    float shrink;
  };
  const Look looks[] = {
      {"flat, untapered", 0, 0, 1.0f},
      {"flat, the tail on the reference edge", 0, 0, 0.0f},
      {"alpha toward the head, the head clear", 0, 0x3, 1.0f},
      {"textured across the blade", 0x80, 0, 1.0f},
      {"textured, mirrored", 0x80, 0x6000, 1.0f},
  };
  // The sheet is not stepped between looks: the same six ring points are redrawn with other flags,
  // kind and shrink.
  for (const Look& l : looks) {
    poke(s, l.flags);
    poke(s + kSwingKindFlags, l.kind);
    poke(s + kShrink, fbits(l.shrink));
    if (l.flags != 0) {  // the blade's v: 0 at the base, 1 at the tip
      poke(edge(s, 0) + kEdgeV, fbits(0.0f));
      poke(edge(s, 1) + kEdgeV, fbits(1.0f));
    }
    const u32 list = call(symbols::sym_eft_objects_list_begin, {});
    EXPECT_EQ(send(s, 0x80), 1u) << l.what;
    const std::vector<Primitive> drawn = primitives(list);
    ASSERT_EQ(drawn.size(), 1u) << l.what;
    ASSERT_EQ(drawn[0].count, 12u) << l.what;
    const bool textured = l.flags != 0;
    // A vertex ends in its 12-byte position with the colour word just before it; a textured one
    // has u and v in front, which makes 24 bytes instead of 16.
    const u32 stride = textured ? 24 : 16, position = stride - 12, colour = stride - 16;
    for (u32 j = 0; j < 6; ++j) {
      // Five frames leave newest at 2, so the strip reads slots 3, 4, 5, 0, 1, 2, oldest to
      // newest.
      const u32 at = (newest + 1 + j) % 6;
      const float base = real(edge(s, 0) + kEdgeRing + 12 * at);
      // The share by which the tip is pulled to the base: with shrink 0 it is 1 at the tail and 0
      // at the head, so the tip's y runs from 0 to 1. With shrink 1 it is 0 throughout.
      const float e = (1.0f - static_cast<float>(j) / 5.0f) * (1.0f - l.shrink);
      const float tip_y = 1.0f + (0.0f - 1.0f) * e;
      const u32 a = drawn[0].vertices + stride * 2 * j, b = a + stride;
      EXPECT_NEAR(real(a + position), base, 1e-6) << l.what << " " << j;
      EXPECT_NEAR(real(b + position + 4), tip_y, 1e-6) << l.what << " " << j;
      float fa = 255.0f, fb = 128.0f;
      // The ramp is cut to a whole byte later: at j = 1 the tip's 128 x 0.2 = 25.6 becomes 25.
      if ((l.kind & 0x2) != 0) fa *= static_cast<float>(j) / 5.0f, fb *= static_cast<float>(j) / 5.0f;
      if ((l.kind & 0x1) != 0 && j == 5) fa = fb = 0.0f;
      EXPECT_EQ(word(a + colour), 0x112233u | static_cast<u32>(fa) << 24) << l.what << " " << j;
      EXPECT_EQ(word(b + colour), 0x445566u | static_cast<u32>(fb) << 24) << l.what << " " << j;
      if (!textured) continue;
      const bool mirror = (l.kind & 0x6000) != 0;
      const float u = static_cast<float>(j) / 5.0f;
      EXPECT_EQ(real(a), mirror ? 1.0f - u : u) << l.what << " " << j;
      EXPECT_EQ(real(a + 4), mirror ? 1.0f : 0.0f) << l.what;
      EXPECT_EQ(real(b + 4), mirror ? 0.0f : 1.0f) << l.what;
    }
  }
}

TEST_F(SwingTest, KillsAndTheOwnersActionEndOrFadeIt) {
  struct Row {
    const char* what;
    i32 lead_in;
    i32 id, code;
    u32 answer, state;
  };
  const Row rows[] = {
      {"kill-all", 1, 0, 1001, 1, 241},
      {"its owner and code while filling", 1, 120, 77, 1, 239},
      {"its owner and code in the lead-in", 5, 120, 77, 1, 241},
      {"its owner and the swing end code", 1, 120, 1019, 1, 241},
      {"another owner", 1, 121, 77, 0, 1},
      {"another code", 1, 120, 1010, 0, 1},
  };
  for (const Row& r : rows) {
    // The kill's answer counts the objects that took it, so a sheet surviving from an earlier row
    // could spoil the next one.
    call(symbols::sym_eft_objects_setup, {});
    const u32 s = spawn(0, 0, 3, 2, r.lead_in, 20, 2);
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(kill(r.id, r.code), r.answer) << r.what;
    EXPECT_EQ(word(s + kSwingState), r.state) << r.what;
  }
  // Kind flag 0x40: the owner's action changing starts the fade in that step; 0x4 ends it at once.
  for (const auto& [kind, state] : {std::pair<u32, u32>{0x40, 240}, {0x4, 241}}) {
    call(symbols::sym_eft_objects_setup, {});
    poke(owner_ + kOwnerAction, 3);
    const u32 s = spawn(0, kind, 3, 2, 1, 20, 2);
    call(symbols::sym_TaskRunAll, {});
    // The step before this one ran with action 3, so 4 counts as a change.
    poke(owner_ + kOwnerAction, 4);
    call(symbols::sym_TaskRunAll, {});
    EXPECT_EQ(word(s + kSwingState), state) << kind;
    // The request bit is cleared once it has been acted on.
    EXPECT_EQ(word(s + kSwingKindFlags) & kind, 0u) << kind;
  }
}

TEST_F(SwingTest, CapacityStopsAtTheRingAndEmptyPoolsGiveNull) {
  const u32 used = call(symbols::sym_eft_objects_heap_used, {});
  const u32 big = call(symbols::sym_EftSwingCreate, {18, owner_, 50, 100, 3, 0});
  ASSERT_NE(big, 0u);
  EXPECT_EQ(word(big + kCapacity) & 0xFFFF, 120u) << "100 frames x 3 sub-steps kept at the ring's 120";
  EXPECT_EQ(word(big + kSheetEdgeCount) & 0xFFFF, 48u) << "50 edges asked, 48 in the pool";
  // The sheet's own record is taken before the edges are found missing, so the failed call has to
  // return it; the next check sees 15 of 16 free.
  EXPECT_EQ(call(symbols::sym_EftSwingCreate, {18, owner_, 2, 3, 2, 0}), 0u) << "no edge left";
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolSwing}), 15u) << "the edgeless sheet gave its record back";
  EXPECT_EQ(kill(0, 1001), 1u);
  // The kill only marks the sheets; their records and edges come back in the next task run.
  call(symbols::sym_TaskRunAll, {});
  // One edge per sheet uses 16 of the 48 edges, so here it is the sheet pool that runs out.
  for (int i = 0; i < 16; ++i) ASSERT_NE(call(symbols::sym_EftSwingCreate, {18, owner_, 1, 3, 2, 0}), 0u);
  EXPECT_EQ(call(symbols::sym_EftSwingCreate, {18, owner_, 1, 3, 2, 0}), 0u) << "a 17th sheet";
  EXPECT_EQ(kill(0, 1001), 16u);
  call(symbols::sym_TaskRunAll, {});
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolSwing}), 16u);
  EXPECT_EQ(call(symbols::sym_eft_objects_pool_free, {kPoolSwingEdges}), 48u);
  EXPECT_EQ(call(symbols::sym_eft_objects_heap_used, {}), used);
}

}  // namespace
