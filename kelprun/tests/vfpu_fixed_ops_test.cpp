/*
 * Exercises the conditional move, compare, dot product and scale whose registers are template
 * arguments, using values worked out by hand. Each case fills a fresh context, sets the control
 * words, runs one instantiation and compares the outcome bit for bit. An operation leaves the
 * prefixes neutral, so a later call in the same test sets just the ones it needs. Since registers
 * cannot vary at run time, the compare table holds function pointers to choose the instantiation,
 * while the other tables vary contents and prefixes.
 */
#include "kelprun/vfpu_fixed_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <limits>

#include "kelprun/vfpu_prefixes.h"
#include "kelprun/vfpu_registers.h"
#include "vfpu_test_context.h"

namespace kelprun {
namespace {

using namespace vfpu_test;

const float kInf = std::numeric_limits<float>::infinity();

TEST(VfpuCondMove, ChoosesByConditionBitZero) {
  struct Case {
    u32 condition, source_prefix, target_prefix, destination_prefix;
    Quad d;
  } cases[] = {
      {0x01, 0xE4, 0xE4, 0, {1, 2, 3, 4}},
      {0x3E, 0xE4, 0xE4, 0, {5, 6, 7, 8}},  // bits 1-5 set, bit 0 clear
      {0x00, 0xE4, 0xF000, 0, {0, 0, 0, 0}},
      {0x01, 0x1B, 0xF000, 0, {4, 3, 2, 1}},
      {0x00, 0x1B, 0x100E4, 0, {-5, 6, 7, 8}},
      {0x01, 0xE4, 0xE4, 0x855, {1, 1, 1, 4}},  // saturated, lane 3 masked
  };
  for (const Case& c : cases) {
    // The quad member moves register 2 onto itself: S and D are the same value, (1, 2, 3, 4)
    // when the move is taken and (5, 6, 7, 8) when D is kept.
    AllegrexContext context = fresh_context();
    put(context, 2, 4, c.condition & 1 ? Quad{1, 2, 3, 4} : Quad{5, 6, 7, 8});
    vfpu_control(context, kVfpuCondition) = c.condition;
    vfpu_control(context, kVfpuSourcePrefix) = c.source_prefix;
    vfpu_control(context, kVfpuTargetPrefix) = c.target_prefix;
    // 0x855 sets mode 1 in all four lanes and masks lane 3, so 2 and 3 clamp to 1 while lane 3
    // keeps its 4.
    vfpu_control(context, kVfpuDestinationPrefix) = c.destination_prefix;
    // When the move is refused, D's old value is read through the target prefix and written back:
    // 0xF000 turns 5 to 8 into constant 0, and 0x100E4 turns 5 into -5. The prefix of the operand
    // not chosen has no effect, as the row with source 0x1B and target 0x100E4 shows.
    vfpu_cond_move_fixed<2, 2, 4>(context);
    EXPECT_EQ(lanes(context, 2, 4), bits_of(c.d)) << c.condition << " " << c.target_prefix;
    EXPECT_TRUE(prefixes_neutral(context));
    EXPECT_EQ(vfpu_control(context, kVfpuCondition), c.condition);
  }
  // The single member: D 1 (word 4) from S 33 (word 5).
  AllegrexContext context = fresh_context();
  vfpu_store_lane(context, 5, 2.5f);
  vfpu_store_lane(context, 4, -1.5f);
  vfpu_control(context, kVfpuCondition) = 1;
  vfpu_control(context, kVfpuSourcePrefix) = 0x100E4;
  vfpu_cond_move_fixed<1, 33, 1>(context);
  EXPECT_EQ(vfpu_word(context, 4), bits(-2.5f));
  vfpu_control(context, kVfpuCondition) = 0;
  vfpu_control(context, kVfpuTargetPrefix) = 0x1E4;
  // Word 4 holds -2.5 from the move above. The refused move takes its absolute value and stores
  // 2.5, so a kept D is not simply left alone.
  vfpu_cond_move_fixed<1, 33, 1>(context);
  EXPECT_EQ(vfpu_word(context, 4), bits(2.5f));
  EXPECT_EQ(vfpu_word(context, 5), bits(2.5f));
}

TEST(VfpuCompare, WritesBitsZeroFourAndFive) {
  struct Case {
    const char* what;
    void (*compare)(AllegrexContext&);
    // Word indexes of the operands, which must match the registers in the template arguments. In
    // matrix 0 a single's number is 32 * row + column and its word 4 * column + row: 67 = 2 * 32 +
    // 3 is word 4 * 3 + 2 = 14.
    u32 s_word, t_word;
    float s, t;
    bool result;
  } cases[] = {
      {"+0 == 0", vfpu_compare_fixed<VfpuCompareTest::equals_zero, 1, 1>, 4, 4, 0.0f, 0.0f, true},
      {"-0 == 0", vfpu_compare_fixed<VfpuCompareTest::equals_zero, 8, 8>, 32, 32, -0.0f, -0.0f, true},
      {"denormal", vfpu_compare_fixed<VfpuCompareTest::equals_zero, 1, 1>, 4, 4, 1e-45f, 1e-45f, false},
      {"NaN == 0", vfpu_compare_fixed<VfpuCompareTest::equals_zero, 1, 1>, 4, 4, kNaN, kNaN, false},
      {"1 < 2", vfpu_compare_fixed<VfpuCompareTest::less_than, 0, 32>, 0, 1, 1.0f, 2.0f, true},
      {"2 < 1", vfpu_compare_fixed<VfpuCompareTest::less_than, 0, 32>, 0, 1, 2.0f, 1.0f, false},
      {"1 < 1", vfpu_compare_fixed<VfpuCompareTest::less_than, 67, 64>, 14, 2, 1.0f, 1.0f, false},
      {"-0 < 0", vfpu_compare_fixed<VfpuCompareTest::less_than, 67, 64>, 14, 2, -0.0f, 0.0f, false},
      {"-inf < inf", vfpu_compare_fixed<VfpuCompareTest::less_than, 0, 32>, 0, 1, -kInf, kInf, true},
      {"NaN < 1", vfpu_compare_fixed<VfpuCompareTest::less_than, 0, 32>, 0, 1, kNaN, 1.0f, false},
      {"1 < NaN", vfpu_compare_fixed<VfpuCompareTest::less_than, 67, 64>, 14, 2, 1.0f, kNaN, false},
      {"2 >= 2", vfpu_compare_fixed<VfpuCompareTest::at_least, 0, 64>, 0, 2, 2.0f, 2.0f, true},
      {"3 >= 2", vfpu_compare_fixed<VfpuCompareTest::at_least, 0, 64>, 0, 2, 3.0f, 2.0f, true},
      {"1 >= 2", vfpu_compare_fixed<VfpuCompareTest::at_least, 0, 64>, 0, 2, 1.0f, 2.0f, false},
      {"-0 >= 0", vfpu_compare_fixed<VfpuCompareTest::at_least, 0, 64>, 0, 2, -0.0f, 0.0f, true},
      {"NaN >= NaN", vfpu_compare_fixed<VfpuCompareTest::at_least, 0, 64>, 0, 2, kNaN, kNaN, false},
  };
  for (const Case& c : cases) {
    // The start values have all bits clear, all set, all but the three result bits set, and bit 4
    // alone. From 0xFFFFFFFF a failed compare has to leave 0xFFFFFFCE.
    for (u32 before : {0x00000000u, 0xFFFFFFFFu, 0xFFFFFFCEu, 0x00000010u}) {
      AllegrexContext context = fresh_context();
      vfpu_store_lane(context, c.s_word, c.s);
      vfpu_store_lane(context, c.t_word, c.t);
      vfpu_control(context, kVfpuCondition) = before;
      // A mask on lane 0 does not hold back the condition bits, and the compare still resets it.
      vfpu_control(context, kVfpuDestinationPrefix) = 0x100;
      const AllegrexContext start = context;
      // A NaN on either side fails each test, at_least included. 1e-45f becomes the smallest
      // denormal, which does not count as zero here.
      c.compare(context);
      EXPECT_EQ(vfpu_control(context, kVfpuCondition), (before & ~0x31u) | (c.result ? 0x31u : 0))
          << c.what << " " << before;
      EXPECT_TRUE(prefixes_neutral(context)) << c.what;
      // No register is written.
      EXPECT_EQ(std::memcmp(context.words + AllegrexContext::kVfpr0,
                            start.words + AllegrexContext::kVfpr0, 128 * sizeof(u32)),
                0);
    }
  }
}

TEST(VfpuCompare, OperandsPassThroughTheirPrefixes) {
  AllegrexContext context = fresh_context();
  vfpu_store_lane(context, 0, 1.0f);
  vfpu_store_lane(context, 1, 0.0f);
  vfpu_control(context, kVfpuSourcePrefix) = 0x100E4;  // S := -1
  vfpu_compare_fixed<VfpuCompareTest::less_than, 0, 32>(context);
  EXPECT_EQ(vfpu_control(context, kVfpuCondition), 0x31u);
  vfpu_control(context, kVfpuTargetPrefix) = 0x10E6;  // T := constant 2
  vfpu_store_lane(context, 0, 1.5f);
  // T is 2 whatever register 64 holds, so 1.5 >= 2 fails and clears the bits that the first
  // compare set.
  vfpu_compare_fixed<VfpuCompareTest::at_least, 0, 64>(context);
  EXPECT_EQ(vfpu_control(context, kVfpuCondition), 0u);
  // equals_zero reads S through the source prefix: S := constant 0.
  vfpu_control(context, kVfpuSourcePrefix) = 0x10E4;
  // Nothing in this test stores to register 1, so the zero comes from the prefix alone.
  vfpu_compare_fixed<VfpuCompareTest::equals_zero, 1, 1>(context);
  EXPECT_EQ(vfpu_control(context, kVfpuCondition), 0x31u);
}

TEST(VfpuDot, SumsProductsInOrder) {
  struct Case {
    const char* what;
    Quad s, t;
    // Lane 3 of a triple joins the sum when the prefixes make it a constant: 0x8064 gives 1 and
    // 0x80A4 gives 2, so 32 + 1 * 2 = 34.
    u32 source_prefix, target_prefix, destination_prefix;
    float d;
  } cases[] = {
      {"plain", {1, 2, 3}, {4, 5, 6}, 0xE4, 0xE4, 0, 32.0f},
      {"left to right", {1e8f, 1, -1e8f}, {1, 1, 1}, 0xE4, 0xE4, 0, 0.0f},
      {"lane 3 through the prefixes", {1, 2, 3}, {4, 5, 6}, 0x8064, 0x80A4, 0, 34.0f},
      {"saturated", {1, 2, 3}, {4, 5, 6}, 0xE4, 0xE4, 3, 1.0f},
      {"infinity times zero", {kInf, 0, 0}, {0, 1, 1}, 0xE4, 0xE4, 0, kNaN},
      {"negative zeros", {-0.0f, 0, 0}, {1, 0, 0}, 0xE4, 0xE4, 0, 0.0f},
  };
  for (const Case& c : cases) {
    AllegrexContext context = fresh_context();
    put(context, 4, 3, c.s);
    put(context, 67, 3, c.t);
    vfpu_control(context, kVfpuSourcePrefix) = c.source_prefix;
    vfpu_control(context, kVfpuTargetPrefix) = c.target_prefix;
    vfpu_control(context, kVfpuDestinationPrefix) = c.destination_prefix;
    // D is word 16, which is also lane 0 of S, so the operands have to be read before the result
    // is stored.
    vfpu_dot_fixed<4, 4, 67, 3>(context);
    const u32 d = vfpu_word(context, vfpu_single_index(4));
    // True for NaN alone. Its sign and payload are left open: any magnitude above the infinity
    // pattern passes.
    if (c.d != c.d) {
      EXPECT_TRUE((d & 0x7FFFFFFF) > 0x7F800000) << c.what;
    } else {
      // The order of addition shows here: 1e8 + 1 rounds back to 1e8, so left to right gives 0,
      // where 1e8 - 1e8 + 1 would give 1.
      EXPECT_EQ(d, bits(c.d)) << c.what;
    }
    EXPECT_TRUE(prefixes_neutral(context));
    EXPECT_EQ(vfpu_word(context, 17), bits(c.s[1])) << "only D's word is written";
  }
  // Quads: every lane counts.
  AllegrexContext context = fresh_context();
  put(context, 1, 4, {1, 2, 3, 4});
  put(context, 2, 4, {5, 6, 7, 8});
  vfpu_dot_fixed<0, 1, 2, 4>(context);
  EXPECT_EQ(vfpu_word(context, 0), bits(70.0f));
}

TEST(VfpuScale, VectorTimesSingle) {
  struct Case {
    const char* what;
    // T has a single lane, so the selection field of the target prefix is replaced by lane 0
    // throughout, while its other fields stay in force. With 0x40E4 lane 2 therefore gets constant
    // 0 and 3 * 0 = 0; constant 2 would give 6.
    u32 source_prefix, target_prefix;
    Quad d;
  } cases[] = {
      {"plain", 0xE4, 0xE4, {2, 4, 6}},
      {"target swizzle ignored", 0xE4, 0x1B, {2, 4, 6}},
      {"target negate kept", 0xE4, 0x200E4, {2, -4, 6}},
      {"target constant kept", 0xE4, 0x40E4, {2, 4, 0}},
      {"source prefix with the vector's size", 0xC4, 0xE4, {2, 4, 2}},
      {"source lane past the size", 0xE7, 0xE4, {0, 4, 6}},
  };
  for (const Case& c : cases) {
    AllegrexContext context = fresh_context();
    put(context, 1, 3, {1, 2, 3});
    vfpu_store_lane(context, vfpu_single_index(37), 2.0f);
    // The source selection works with the vector's size: 0xC4 copies lane 0 into lane 2, so 1 * 2
    // = 2, and 0xE7 asks for lane 3 of a triple, which reads as 0.
    vfpu_control(context, kVfpuSourcePrefix) = c.source_prefix;
    vfpu_control(context, kVfpuTargetPrefix) = c.target_prefix;
    vfpu_scale_fixed<1, 1, 37, 3>(context);
    EXPECT_EQ(lanes(context, 1, 3), bits_of(c.d)) << c.what;
    EXPECT_TRUE(prefixes_neutral(context));
  }
  // A pair scaled by the single that overlaps neither: D = S = 3, T = 67 (word 14).
  AllegrexContext context = fresh_context();
  put(context, 3, 2, {-1, 0.5f});
  vfpu_store_lane(context, 14, -4.0f);
  vfpu_control(context, kVfpuDestinationPrefix) = 0x1;  // lane 0 clamped to [0, 1]
  // -1 * -4 = 4 clamps to 1, while 0.5 * -4 = -2 passes because lane 1 has no mode set.
  vfpu_scale_fixed<3, 3, 67, 2>(context);
  EXPECT_EQ(lanes(context, 3, 2), bits_of({1, -2}));
  EXPECT_EQ(vfpu_word(context, 14), bits(-4.0f));
}

}  // namespace
}  // namespace kelprun
