// Layouts and tracks on input that would overrun, divide by zero or loop for ever: each case
// ends, with the result the guarded form gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ui2d_guest.h"
#include "ui2d_test_offsets.h"

namespace ui2d_test {
namespace {

namespace symbols = recompiled_game_ui2d_calls::symbols;

// Byte offsets into a part's record; run reads its words from such an offset after each update.
constexpr u32 kPosFinalX = 160, kOrbitMode = 84;

TEST(LayoutFaults, CreateGivesNullForASizePastTheHeapOrPast32Bits) {
  struct Case {
    std::string name;
    u32 parts;
    bool made;
  };
  // 16 + 944 n for n = 4549754 is 496 bytes once cut to 32 bits.
  const std::vector<Case> cases = {
      {"four parts", 4, true}, {"past the heap", 5000, false}, {"496 bytes in 32 bits", 4549754, false},
      {"the largest count", 0xFFFFFFFF, false},
  };
  // A fresh guest for each case keeps one layout from using up the heap of the next. Four parts
  // ask for 16 + 944 * 4 = 3792 bytes, 5000 parts for 4720016. The largest count still asks for
  // 4294966368 bytes once cut to 32 bits, so 4549754 is the one case here that a wrapped size
  // would let through.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ui2dGuest g;
    const u32 before = g.call(symbols::sym_ui2d_heap_used, {});
    const u32 layout = g.create(c.parts);
    EXPECT_EQ(layout != 0, c.made);
    // The figure rises by one for a made layout, whatever its size, and a refused layout must
    // leave no block behind.
    EXPECT_EQ(g.call(symbols::sym_ui2d_heap_used, {}), before + (c.made ? 1 : 0));
  }
}

TEST(LayoutFaults, FreeingTheCurrentLayoutClearsItAndAnotherLeavesIt) {
  Ui2dGuest g;
  const u32 a = g.create(2), b = g.create(2);
  // One update of a makes it the current layout, which the assert confirms before anything is
  // freed. Then b goes first, while a is still current.
  g.run(a, 1, 0, 0, 1);
  ASSERT_EQ(g.call(symbols::sym_ui2d_current, {}), a);
  g.call(symbols::sym_LytFreeBlock, {b});
  EXPECT_EQ(g.call(symbols::sym_ui2d_current, {}), a);
  g.call(symbols::sym_LytFreeBlock, {a});
  EXPECT_EQ(g.call(symbols::sym_ui2d_current, {}), 0u);
}

TEST(LayoutFaults, OnlyAnotherPartInsideTheLayoutIsAParent) {
  struct Case {
    std::string name;
    int32_t link;
    float final_x;
    u32 mode = 0;
  };
  // Part 0 stands at x 100 and part 1 at 10, so an accepted link gives 110 and a refused one
  // leaves 10. Valid indexes run from 0 to 3, which makes 4 the first one outside. The last case
  // repeats link 0, and mode 0x80 alone turns it away.
  const std::vector<Case> cases = {
      {"part 0", 0, 110}, {"itself", 1, 10}, {"one past the layout", 4, 10}, {"far past", 0x7FFFFFFF, 10},
      {"negative", -2, 10}, {"a bone of no model", 0, 10, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ui2dGuest g;
    const u32 layout = g.create(4);
    const u32 parent = g.part(layout, 0), child = g.part(layout, 1);
    g.op(parent, kSetup, {static_cast<u32>(-1), 0, 0, 0});
    g.op(parent, kSetPos, {0, bits(100)});
    g.op(child, kSetup, {static_cast<u32>(-1), 0, 0, 0});
    g.op(child, kSetPos, {0, bits(10)});
    g.op(child, kLinkPart, {static_cast<u32>(c.link), c.mode});
    // Two updates are read back: a parent's offset added again onto the last result would show as
    // 210 in the second.
    const std::vector<u32> finals = g.run(layout, 2, 1, kPosFinalX, 1);
    for (const u32 f : finals) EXPECT_FLOAT_EQ(as_float(f), c.final_x);
  }
}

TEST(LayoutFaults, AnInterpolatedOrbitWithoutFramesEndsAtItsEndValueAtOnce) {
  struct Case {
    std::string name;
    int32_t count;
    std::vector<float> degrees;  // the angle after each update
  };
  // With count 2 the counter gives 1 * 90 / 2 = 45, then 90, and the third update shows the angle
  // holding. Counts 0 and -3 give no usable divisor, so the first update already lands on 90.
  const std::vector<Case> cases = {
      {"count 2", 2, {45, 90, 90}}, {"count 0", 0, {90, 90}}, {"count -3", -3, {90, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ui2dGuest g;
    const u32 layout = g.create(1);
    const u32 part = g.part(layout, 0);
    g.op(part, kSetup, {static_cast<u32>(-1), 0, 0, 0});
    // rate 1000: the angle is start + counter (end - start) / count, 0 to 90 degrees
    g.op(part, kOrbit, {2, static_cast<u32>(c.count), bits(1000), bits(0), bits(90), bits(10)});
    const auto n = static_cast<u32>(c.degrees.size());
    // Each update yields one stretch of words from the mode through y, so mode and position belong
    // to the same moment. The words of update i start at kWords * i.
    constexpr u32 kWords = (kPosY - kOrbitMode) / 4 + 1, kX = (kPosX - kOrbitMode) / 4, kY = kWords - 1;
    const std::vector<u32> w = g.run(layout, n, 0, kOrbitMode, kWords);
    for (u32 i = 0; i < n; ++i) {
      const double a = c.degrees[i] * 3.14159265358979 / 180.0;
      EXPECT_NEAR(as_float(w[kWords * i + kX]), 10.0 * std::cos(a), 2e-3) << "update " << i + 1;
      EXPECT_NEAR(as_float(w[kWords * i + kY]), 10.0 * std::sin(a), 2e-3) << "update " << i + 1;
      // The mode falls to 0 in the very update that reaches 90 degrees, not one later.
      EXPECT_EQ(w[kWords * i], c.degrees[i] == 90 ? 0u : 2u) << "mode after update " << i + 1;
    }
  }
}

TEST(LayoutFaults, AccelerationWithoutFramesBoundsOneStepAhead) {
  // The smallest int32 has no positive counterpart, so negating the frame count cannot bring it
  // into range.
  for (const int32_t frames : {0, -1, -5, std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(frames);
    Ui2dGuest g;
    const u32 part = g.part(g.create(1), 0);
    g.op(part, kSetup, {static_cast<u32>(-1), 0, 0, 0});
    g.op(part, kSetPos, {0, bits(5)});
    g.op(part, kAccelPos, {0, 0, static_cast<u32>(frames), bits(2), bits(-0.25f), bits(0)});
    // No update runs before this read, so the op itself sets the target: 5 + 2 = 7, with the
    // acceleration of -0.25 left out.
    EXPECT_FLOAT_EQ(as_float(g.load(part + kPosTargetX)), 7.0f) << "the current position plus the speed";
  }
}

TEST(LayoutFaults, ALongDecayingShakeTakesItsAmplitudeInFewProducts) {
  constexpr u32 kOsc = 444, kAmplitude = kOsc + 8, kInUse = 0x200;
  struct Case {
    int32_t frames;  // the elapsed whole frames before the update
    float decay, want;
  };
  // Past 4096 frames the power is raised by squaring; the sign of a negative decay still
  // follows the count of products.
  for (const Case c : {Case{4, 0.5f, 0.125f}, Case{5002, -1.0f, -1.0f}, Case{5001, -1.0f, 1.0f},
                       Case{0x7FFFFF, 0.5f, 0.0f}}) {
    SCOPED_TRACE(c.frames);
    Ui2dGuest g;
    const u32 layout = g.create(1), part = g.part(layout, 0);
    g.op(part, kSetup, {static_cast<u32>(-1), 0, 0, 0});
    g.op(part, kSetFlags, {kInUse});
    // Writing the block directly gives the shake its age without running the frames. Four elapsed
    // frames make three products, 0.5 * 0.5 * 0.5 = 0.125; 5002 make 5001 factors of -1, hence -1.
    // The last word counts 1/256 frames, and 0x7FFFFF * 256 = 0x7FFFFF00 still fits a signed word.
    g.store(part + kOsc, {0x2, bits(0), bits(1), bits(0), bits(0), bits(c.decay), bits(1),
                          static_cast<u32>(c.frames * 256)});
    EXPECT_EQ(as_float(g.run(layout, 1, 0, kAmplitude, 1, 128)[0]), c.want);
  }
}

TEST(LayoutFaults, WrappedDegreesStayInAHalfTurnEitherSideAndNonFiniteGiveZero) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  const auto wrapped = [](float degrees) {
    // fmod keeps the sign and stays within one turn, so a single correction is enough: 16474
    // leaves 274, then -86. The comparisons are strict, so 540 leaves 180 and stays there. Taking
    // 360 off 1e30f again and again would never change it.
    float r = std::fmod(degrees, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    if (r < -180.0f) r += 360.0f;
    return r;
  };
  struct Case {
    float degrees, expected;
  };
  const std::vector<Case> cases = {
      {190, -170}, {-190, 170}, {540, 180}, {16474, -86}, {1e30f, wrapped(1e30f)}, {-1e30f, wrapped(-1e30f)},
      {3.4e38f, wrapped(3.4e38f)}, {kInf, 0}, {-kInf, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  Ui2dGuest g;
  for (const Case& c : cases) {
    const float out = as_float(g.call(symbols::sym_ui2d_wrap_degrees, {bits(c.degrees)}));
    EXPECT_EQ(out, c.expected) << c.degrees;
    EXPECT_LE(std::fabs(out), 180.0f) << c.degrees;
  }
}

}  // namespace
}  // namespace ui2d_test
