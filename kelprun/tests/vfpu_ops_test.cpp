/*
 * Tests the vector and matrix operations that take register numbers and sizes at run time. Apart
 * from the arcsine, the tests fill a fresh context, set prefixes, run an operation and compare
 * registers as bit patterns. A fresh context holds the marker 0x7F800100 + w in register word w,
 * so a word that was left alone can be recognised. In several operations the prefixes act on one
 * lane or on the last vector, and many cases show where their reach ends. A completed operation
 * leaves the prefixes neutral, so a second call has to set them again.
 */
#include "kelprun/vfpu_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "kelprun/vfpu_prefixes.h"
#include "kelprun/vfpu_registers.h"
#include "vfpu_test_context.h"

namespace kelprun {
namespace {

using namespace vfpu_test;

// The float nearest to pi/2. Angles for vfpu_rotate count quarter turns, so 1.0 stands for this
// value. The expected results are compared by bits and have to be formed with the same constant.
const float kHalfPi = std::bit_cast<float>(0x3FC90FDBu);

TEST(VfpuCrossProduct, CrossProductOfTriples) {
  AllegrexContext context = fresh_context();
  put(context, 1, 3, {1, 0, 0});
  put(context, 2, 3, {0, 1, 0});
  // The arguments are D, S, T and the size. lanes() gives 0 past the size, which lets a triple be
  // compared with a four-lane expectation.
  vfpu_cross_product(context, 0, 1, 2, 3);
  EXPECT_EQ(lanes(context, 0, 3), bits_of({0, 0, 1}));
  EXPECT_TRUE(prefixes_neutral(context));
  // Only the last lane takes lane 0's saturation mode.
  put(context, 1, 3, {1, 2, 0});
  put(context, 2, 3, {0, 3, 5});
  vfpu_control(context, kVfpuDestinationPrefix) = 1;
  // Lane 2 is 1 * 3 - 2 * 0 = 3 and clamps to 1. Lane 0 is 2 * 5 - 0 * 3 = 10 and stays 10,
  // although the mode was given for lane 0.
  vfpu_cross_product(context, 0, 1, 2, 3);
  EXPECT_EQ(lanes(context, 0, 3), bits_of({10, -5, 1}));
  // ... and lane 0's mask: lane 2 keeps its value, lanes 0 and 1 are written.
  vfpu_control(context, kVfpuDestinationPrefix) = 0x100;
  put(context, 2, 3, {0, 3, 6});
  // The 1 in lane 2 is left from the call above. Without the mask this call would store 3 there.
  vfpu_cross_product(context, 0, 1, 2, 3);
  EXPECT_EQ(lanes(context, 0, 3), bits_of({12, -6, 1}));
  EXPECT_TRUE(prefixes_neutral(context));
}

TEST(VfpuCrossProduct, QuaternionProduct) {
  struct Case {
    // Lanes 0 to 2 hold the i, j and k parts, lane 3 the real part. For (1, 2, 3, 4) and (5, 6, 7,
    // 8) lane 3 is 4 * 8 - 1 * 5 - 2 * 6 - 3 * 7 = -6 and lane 0 is 4 * 5 + 1 * 8 + 2 * 7 - 3 * 6
    // = 24. The product does not commute, so S and T cannot be swapped.
    Quad s, t, d;
    u32 source_prefix;
  } cases[] = {
      {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, 0xE4},
      {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, 0xE4},  // i j = k
      {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, -1, 0}, 0xE4},  // j i = -k
      {{1, 2, 3, 4}, {5, 6, 7, 8}, {24, 48, 48, -6}, 0xE4},
      // The source prefix reaches only the last lane.
      {{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, -1}, 0x800E4},
  };
  for (const Case& c : cases) {
    AllegrexContext context = fresh_context();
    put(context, 4, 4, c.s);
    put(context, 1, 4, c.t);
    vfpu_control(context, kVfpuSourcePrefix) = c.source_prefix;
    vfpu_cross_product(context, 2, 4, 1, 4);
    EXPECT_EQ(lanes(context, 2, 4), bits_of(c.d)) << c.s[0] << c.s[1] << c.s[2] << c.s[3];
    EXPECT_TRUE(prefixes_neutral(context));
  }
}

TEST(VfpuCrossProduct, PairAndSingleForms) {
  AllegrexContext context = fresh_context();
  // Pair: d0 = 0, d1 = s'2 x t'2 with every target lane taking t0.
  put(context, 1, 2, {9, 9});
  put(context, 2, 2, {3, 7});
  vfpu_control(context, kVfpuSourcePrefix) = 0x40E4;  // lane 2: constant 2
  // The 9s in S take no part: the source prefix supplies the 2, and 2 * 3 = 6 goes to lane 1.
  vfpu_cross_product(context, 0, 1, 2, 2);
  EXPECT_EQ(lanes(context, 0, 2), bits_of({0, 6}));
  // Lane 0's mask moves to lane 1.
  vfpu_word(context, 1) = bits(-8.0f);
  // Set again because the call above reset it. Without the mask lane 1 would become 6 instead of
  // keeping -8.
  vfpu_control(context, kVfpuSourcePrefix) = 0x40E4;
  vfpu_control(context, kVfpuDestinationPrefix) = 0x100;
  vfpu_cross_product(context, 0, 1, 2, 2);
  EXPECT_EQ(lanes(context, 0, 2), bits_of({0, -8}));
  // Single: stores 0.0 whatever the destination prefix says.
  vfpu_word(context, 0) = bits(5.0f);
  // This masks lane 0 and gives it mode 3. A store that obeyed the mask would leave 5.0.
  vfpu_control(context, kVfpuDestinationPrefix) = 0x103;
  vfpu_cross_product(context, 0, 1, 2, 1);
  EXPECT_EQ(vfpu_word(context, 0), 0u);
  EXPECT_TRUE(prefixes_neutral(context));
}

TEST(VfpuSumLanes, SumsAndAverages) {
  struct Case {
    Quad s;
    u32 size;
    bool average;
    // The weights are constants read through this prefix: 1 for a sum, 1/size for an average of
    // two or more lanes. Its negate and absolute bits still act on them: with 0x7E4 the weight 1
    // becomes 1/3 in lanes 0 to 2, giving 1 + 2 + 3 + 2 = 8.
    u32 target_prefix;
    float d;
  } cases[] = {
      {{1, 2, 3, 4}, 4, false, 0xE4, 10.0f},
      {{1, 2, 3, 4}, 4, true, 0xE4, 2.5f},
      {{-0.0f, -0.0f, -0.0f, -0.0f}, 4, false, 0xE4, 0.0f},
      {{1, 2, 3, 4}, 2, true, 0xE4, 1.5f},
      {{3, 6, 9}, 3, true, 0xE4, (1.0f + 2.0f) + 3.0f},
      {{5}, 1, true, 0xE4, 0.0f},  // the single average weighs with constant 0
      {{5}, 1, false, 0xE4, 5.0f},
      {{1, 2, 3, 4}, 4, false, 0xF00E4, -10.0f},  // negated weights
      {{3, 6, 9, 2}, 4, false, 0x7E4, 8.0f},  // lanes 0-2 weigh 1/3, lane 3 weighs 1
  };
  for (const Case& c : cases) {
    AllegrexContext context = fresh_context();
    put(context, 37, c.size, c.s);
    vfpu_control(context, kVfpuTargetPrefix) = c.target_prefix;
    vfpu_sum_lanes(context, 8, 37, c.size, c.average);
    // Bits matter here: four negative zeros have to sum to +0.0, though adding just those four
    // values would give -0.0.
    EXPECT_EQ(vfpu_word(context, vfpu_single_index(8)), bits(c.d)) << c.s[0] << " " << c.size;
    EXPECT_TRUE(prefixes_neutral(context));
  }
  // The sum runs left to right: (1e8 + 1) rounds back to 1e8.
  AllegrexContext context = fresh_context();
  put(context, 37, 3, {1e8f, 1.0f, -1e8f});
  vfpu_sum_lanes(context, 0, 37, 3, false);
  EXPECT_EQ(vfpu_word(context, 0), bits(0.0f));
}

TEST(VfpuMatrixFill, IdentityZeroAndOnes) {
  struct Case {
    u32 d;
    u32 kind;
    u32 order;
    u32 source_prefix;
    // Gives the expected lane i of vector j, with the effect of the source prefix on the last
    // vector already included.
    std::function<float(u32, u32)> element;
  } cases[] = {
      {32, kVfpuFillIdentity, 4, 0xE4, [](u32 j, u32 i) { return i == j ? 1.0f : 0.0f; }},
      {32, kVfpuFillIdentity, 3, 0xE4, [](u32 j, u32 i) { return i == j ? 1.0f : 0.0f; }},
      {36, kVfpuFillZero, 4, 0xE4, [](u32, u32) { return 0.0f; }},
      {5, kVfpuFillOnes, 2, 0xE4, [](u32, u32) { return 1.0f; }},
      {8, kVfpuFillIdentity, 1, 0xE4, [](u32, u32) { return 1.0f; }},
      // The source prefix reaches the last vector: lane 3 negated.
      {32, kVfpuFillIdentity, 4, 0x800E4,
       [](u32 j, u32 i) {
         if (j == 3 && i == 3) return -1.0f;
         return i == j ? 1.0f : 0.0f;
       }},
      // Lane 0 absolute and negated: the upper constant -1/3.
      {32, kVfpuFillOnes, 4, 0x101E4,
       [](u32 j, u32 i) { return j == 3 && i == 0 ? -std::bit_cast<float>(0x3EAAAAABu) : 1.0f; }},
  };
  for (const Case& c : cases) {
    AllegrexContext context = fresh_context();
    // The absolute bit on a constant picks its upper partner, so with 0x101E4 the 1 in lane 0
    // becomes 1/3 and is then negated. This happens in vector 3 alone; the other vectors stay at
    // 1.
    vfpu_control(context, kVfpuSourcePrefix) = c.source_prefix;
    vfpu_matrix_fill(context, c.d, c.order, c.kind);
    for (u32 j = 0; j < 4; ++j) {
      for (u32 i = 0; i < 4; ++i) {
        // Indexed as a 4x4 matrix for every order, so that elements outside the filled square are
        // visited too and have to show their markers.
        const u32 word = vfpu_matrix_index(c.d, 4, j, i);
        const u32 expected = j < c.order && i < c.order ? bits(c.element(j, i)) : 0x7F800100 + word;
        EXPECT_EQ(vfpu_word(context, word), expected) << c.kind << " (" << j << ", " << i << ")";
      }
    }
    EXPECT_TRUE(prefixes_neutral(context));
  }
}

TEST(VfpuMatrixFill, MaskKeepsLastVectorElementsUnsaturated) {
  AllegrexContext context = fresh_context();
  vfpu_control(context, kVfpuDestinationPrefix) = 0x1FF;  // lane 0 masked, every mode 3
  vfpu_control(context, kVfpuSourcePrefix) = 0x20000 | 0xE4;  // lane 1 of the last vector -0
  vfpu_matrix_fill(context, 36, 4, kVfpuFillZero);
  // Element (3, 0) keeps its marker; (j, 0) of the other vectors is filled.
  EXPECT_EQ(vfpu_word(context, vfpu_matrix_index(36, 4, 3, 0)), 0x7F800100u + 19);
  EXPECT_EQ(vfpu_word(context, vfpu_matrix_index(36, 4, 2, 0)), 0u);
  // A negated zero differs from a plain one in the sign bit alone, which is why the pattern is
  // compared and not the float value.
  EXPECT_EQ(vfpu_word(context, vfpu_matrix_index(36, 4, 3, 1)), 0x80000000u);
}

TEST(VfpuMatrixMove, CopiesWithTheLastVectorPrefixed) {
  AllegrexContext context = fresh_context();
  float source[16];
  // Values run from -1.5 to 2.25. The last vector is 1.5, 1.75, 2.0, 2.25, so both a negation and
  // a clamp to [0, 1] change it.
  for (u32 e = 0; e < 16; ++e) source[e] = static_cast<float>(e) * 0.25f - 1.5f;
  vfpu_write_matrix(context, source, 32, 4);
  vfpu_control(context, kVfpuSourcePrefix) = 0x100E4;       // negate lane 0
  vfpu_control(context, kVfpuDestinationPrefix) = 0x404;    // lane 1 mode 1, lane 2 masked
  // The last vector should become -1.5, 1.0, the old marker, 2.25. If the source prefix reached
  // every vector, element (0, 0) would also turn from -1.5 into 1.5.
  vfpu_matrix_move(context, 40, 32, 4);
  for (u32 j = 0; j < 4; ++j) {
    for (u32 i = 0; i < 4; ++i) {
      float expected = source[4 * j + i];
      const u32 word = vfpu_matrix_index(40, 4, j, i);
      if (j == 3 && i == 0) expected = -expected;
      if (j == 3 && i == 1) expected = std::fmin(1.0f, std::fmax(0.0f, expected));
      if (j == 3 && i == 2) {
        EXPECT_EQ(vfpu_word(context, word), 0x7F800100u + word);
        continue;
      }
      EXPECT_EQ(vfpu_word(context, word), bits(expected)) << j << " " << i;
    }
  }
  EXPECT_TRUE(prefixes_neutral(context));
}

TEST(VfpuMatrixScale, ScalesEveryElement) {
  AllegrexContext context = fresh_context();
  float source[16];
  for (u32 e = 0; e < 16; ++e) source[e] = static_cast<float>(e) - 4.0f;
  vfpu_write_matrix(context, source, 36, 4);
  vfpu_store_lane(context, vfpu_single_index(8), 2.0f);
  // The arguments are D, S, the scale register T and the order. Register 8 is word 32, outside
  // both matrices, so storing D cannot change the scale halfway.
  vfpu_matrix_scale(context, 32, 36, 8, 4);
  for (u32 e = 0; e < 16; ++e) {
    EXPECT_EQ(vfpu_word(context, vfpu_matrix_index(32, 4, e / 4, e % 4)), bits(2.0f * source[e]));
  }
  // With lane 0 masked only (3, 0) keeps its old value.
  vfpu_store_lane(context, vfpu_single_index(8), 3.0f);
  vfpu_control(context, kVfpuDestinationPrefix) = 0x100;
  vfpu_matrix_scale(context, 32, 36, 8, 4);
  // source[12] is 8, so the element keeps 16 from the first scale, where an unmasked store would
  // put 24. Its neighbour (3, 1) does change, to 3 * 9 = 27.
  EXPECT_EQ(vfpu_word(context, vfpu_matrix_index(32, 4, 3, 0)), bits(2.0f * source[12]));
  EXPECT_EQ(vfpu_word(context, vfpu_matrix_index(32, 4, 3, 1)), bits(3.0f * source[13]));
  for (u32 j = 0; j < 3; ++j) {
    EXPECT_EQ(vfpu_word(context, vfpu_matrix_index(32, 4, j, 0)), bits(3.0f * source[4 * j]));
  }
  // In place, with T in row 1 and the prefixes on the last vector only.
  AllegrexContext in_place = fresh_context();
  vfpu_write_matrix(in_place, source, 40, 4);
  vfpu_store_lane(in_place, vfpu_single_index(36), 3.0f);  // row 1 of matrix 1
  vfpu_control(in_place, kVfpuTargetPrefix) = 0x200E4;      // lane 1 of the scale negated
  vfpu_control(in_place, kVfpuDestinationPrefix) = 0xC0;    // lane 3 clamped to [-1, 1]
  // D and S are the same matrix here, so each element has to be read before it is overwritten and
  // scaled just once.
  vfpu_matrix_scale(in_place, 40, 40, 36, 4);
  for (u32 e = 0; e < 16; ++e) {
    float expected = 3.0f * source[e];
    // source[13] is 9, so this element is -27, while lane 1 of the other vectors keeps its sign.
    if (e == 13) expected = -expected;
    // 3 * 11 = 33 clamps to 1. In vector 2 the same lane gives 3 * 7 = 21 and is not clamped.
    if (e == 15) expected = 1.0f;
    EXPECT_EQ(vfpu_word(in_place, vfpu_matrix_index(40, 4, e / 4, e % 4)), bits(expected)) << e;
  }
  EXPECT_TRUE(prefixes_neutral(in_place));
}

TEST(VfpuOneMinus, SubtractsFromOne) {
  // Subtracting a NaN keeps its payload and flips its sign, so 0xFFC00042 is expected to come out
  // as 0x7FC00042.
  const u32 kNegativeNaN = 0xFFC00042;
  struct Case {
    Quad s;
    u32 size;
    u32 source_prefix, target_prefix;
    // Held as bit patterns because a NaN does not equal itself. Entries past the size are 0,
    // matching what lanes() returns there.
    std::array<u32, 4> d;
  } cases[] = {
      {{0.25f}, 1, 0xE4, 0xE4, {bits(0.75f)}},
      {{std::bit_cast<float>(kNegativeNaN)}, 1, 0xE4, 0xE4, {kNegativeNaN & 0x7FFFFFFF}},
      {{1, 2, -1, 0.5f}, 4, 0xE4, 0xE4, bits_of({0, -1, 2, 0.5f})},
      {{0.25f}, 1, 0xE5, 0xE4, {0}},            // source lane reads past the size
      {{0.25f}, 1, 0xE4, 0xE7, {0}},            // target lane reads past the size
      {{0.25f}, 1, 0x10E7, 0xE4, {bits(0.5f)}}, // a constant lane is kept: 1 - 1/2
      {{0.25f, 0.5f}, 2, 0xE4, 0x1E4, {bits(std::bit_cast<float>(0x3EAAAAABu) - 0.25f), bits(0.5f)}},
  };
  for (const Case& c : cases) {
    AllegrexContext context = fresh_context();
    put(context, 96, c.size, c.s);
    // A selection past the size makes the whole result 0, not 1 - 0 = 1, and the same holds for
    // the target operand. A constant lane is exempt: 0x10E7 names constant 3, which is 1/2,
    // although lane 3 is past size 1.
    vfpu_control(context, kVfpuSourcePrefix) = c.source_prefix;
    // The 1 is itself a constant read through the target prefix. With 0x1E4 the absolute bit turns
    // it into 1/3 in lane 0, while lane 1 still computes 1 - 0.5.
    vfpu_control(context, kVfpuTargetPrefix) = c.target_prefix;
    vfpu_one_minus(context, 67, 96, c.size);
    EXPECT_EQ(lanes(context, 67, c.size), c.d) << c.s[0] << " " << c.size;
    EXPECT_TRUE(prefixes_neutral(context));
  }
}

TEST(VfpuSign, SignOfEachClass) {
  // The sign of this positive denormal is expected to be 0, as for -0.0.
  const float denormal = std::bit_cast<float>(0x00000005u);
  struct Case {
    Quad s;
    u32 size;
    u32 source_prefix, target_prefix;
    // A NaN is classed by its sign bit: 0x7FC00000 gives 1 and 0xFFC00000 gives -1.
    Quad d;
  } cases[] = {
      {{-5.0f, denormal, -0.0f, 3.0f}, 4, 0xE4, 0xE4, {-1, 0, 0, 1}},
      {{std::bit_cast<float>(0x7FC00000u), std::bit_cast<float>(0xFFC00000u),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()},
       4, 0xE4, 0xE4, {1, -1, 1, -1}},
      {{-5.0f}, 1, 0xE5, 0xE4, {0}},     // source lane past the size
      {{-5.0f}, 1, 0xE4, 0xE7, {-1}},    // the target is not consulted for that
      {{2.0f}, 1, 0xE4, 0x1E4, {-1}},    // 2 - 3
      {{-2.0f}, 1, 0x1E4, 0xE4, {1}},    // absolute value first
  };
  for (const Case& c : cases) {
    AllegrexContext context = fresh_context();
    put(context, 0, c.size, c.s);
    vfpu_control(context, kVfpuSourcePrefix) = c.source_prefix;
    // The lane is measured against constant 0 read through the target prefix. The absolute bit
    // turns that 0 into 3, so an input of 2 yields -1.
    vfpu_control(context, kVfpuTargetPrefix) = c.target_prefix;
    vfpu_sign(context, 32, 0, c.size);
    EXPECT_EQ(lanes(context, 32, c.size), bits_of(c.d)) << c.s[0] << " " << c.size;
    EXPECT_TRUE(prefixes_neutral(context));
  }
}

TEST(VfpuRotate, PlacesSineAndCosine) {
  // In float the cosine comes out near -4.4e-8 and not 0, so the cosine lane can be told from
  // lanes filled with 0.
  const float sine = std::sin(kHalfPi), cosine = std::cos(kHalfPi);
  struct Case {
    // The immediate holds the cosine lane in bits 0 and 1, the sine lane in bits 2 and 3 and the
    // sine's negation in bit 4: 24 puts the cosine in lane 0 and the negated sine in lane 2. When
    // both fields name the same lane, the remaining lanes all get the sine. A lane number past the
    // size stores nothing for that value.
    u32 d, s, size, immediate;
    float angle;
    std::array<u32, 4> out;
  } cases[] = {
      {0, 4, 4, 4, 1.0f, bits_of({cosine, sine, 0, 0})},
      {0, 4, 4, 0, 1.0f, bits_of({cosine, sine, sine, sine})},
      {0, 4, 4, 0x14, 1.0f, bits_of({cosine, -sine, 0, 0})},
      {0, 4, 4, 24, 1.0f, bits_of({cosine, 0, -sine, 0})},
      {1, 4, 4, 17, 1.0f, bits_of({-sine, cosine, 0, 0})},
      {1, 4, 4, 9, 1.0f, bits_of({0, cosine, sine, 0})},
      {2, 0, 2, 4, 1.0f, bits_of({cosine, sine})},
      {2, 4, 4, 2, 1.0f, bits_of({sine, 0, cosine, 0})},
      {64, 0, 2, 4, 1.0f, bits_of({cosine, sine})},
      {0, 4, 2, 14, 1.0f, bits_of({0, 0})},           // both lanes beyond a pair
  };
  for (const Case& c : cases) {
    AllegrexContext context = fresh_context();
    vfpu_store_lane(context, vfpu_single_index(c.s), c.angle);
    vfpu_rotate(context, c.d, c.s, c.size, c.immediate);
    EXPECT_EQ(lanes(context, c.d, c.size), c.out) << c.d << " " << c.immediate;
    EXPECT_TRUE(prefixes_neutral(context));
  }
}

TEST(VfpuRotate, PrefixOverlapAndDestinationFields) {
  // The source prefix reaches the sine only.
  AllegrexContext context = fresh_context();
  vfpu_store_lane(context, vfpu_single_index(4), 1.0f / 3.0f);
  vfpu_control(context, kVfpuSourcePrefix) = 0x100E4;
  vfpu_rotate(context, 0, 4, 2, 4);
  EXPECT_EQ(lanes(context, 0, 2),
            bits_of({std::cos((1.0f / 3.0f) * kHalfPi), -std::sin((1.0f / 3.0f) * kHalfPi)}));
  // S inside D: the cosine is of what S's lane now holds (here 0).
  vfpu_store_lane(context, vfpu_single_index(32), 1.0f / 3.0f);
  // The sine step is stored first. With immediate 8 it puts 0 in lane 1, which is register 32, and
  // the cosine of that 0 is 1. If S were read just once, lane 0 would be about 0.866.
  vfpu_rotate(context, 0, 32, 4, 8);
  EXPECT_EQ(lanes(context, 0, 4), bits_of({1.0f, 0, std::sin((1.0f / 3.0f) * kHalfPi), 0}));
  // ... or the sine, when S's lane receives it.
  vfpu_store_lane(context, vfpu_single_index(32), 1.0f / 3.0f);
  // The call above had overwritten S with 0, hence the new store. The sine, about 0.5, lands in
  // S's lane, so lane 0 becomes cos(0.5 * pi/2), about 0.707.
  vfpu_rotate(context, 0, 32, 4, 4);
  const float sine = std::sin((1.0f / 3.0f) * kHalfPi);
  EXPECT_EQ(lanes(context, 0, 4), bits_of({std::cos(sine * kHalfPi), sine, 0, 0}));
  // The cosine lane loses its mode and mask; the other lanes keep theirs.
  AllegrexContext fields = fresh_context();
  vfpu_store_lane(fields, vfpu_single_index(4), -1.0f);
  vfpu_control(fields, kVfpuDestinationPrefix) = 0x105;  // lane 0 masked, lanes 0 and 1 mode 1
  // The sine is -1 and clamps to 0 in lane 1. Lane 0 is written despite its mask and stays
  // slightly negative despite mode 1.
  vfpu_rotate(fields, 0, 4, 2, 4);
  EXPECT_EQ(lanes(fields, 0, 2), bits_of({std::cos(-kHalfPi), 0.0f}));
  // Size 0 writes nothing and still resets.
  AllegrexContext none = fresh_context();
  vfpu_control(none, kVfpuSourcePrefix) = 0x1B;
  vfpu_control(none, kVfpuDestinationPrefix) = 0x55;
  vfpu_rotate(none, 0, 4, 0, 4);
  EXPECT_EQ(vfpu_word(none, 0), 0x7F800100u);
  EXPECT_TRUE(prefixes_neutral(none));
}

TEST(VfpuOps, BadSizesChangeNothing) {
  using Op = std::function<void(AllegrexContext&, u32)>;
  const Op ops[] = {
      [](AllegrexContext& c, u32 n) { vfpu_cross_product(c, 0, 1, 2, n); },
      [](AllegrexContext& c, u32 n) { vfpu_sum_lanes(c, 0, 37, n, false); },
      [](AllegrexContext& c, u32 n) { vfpu_sum_lanes(c, 0, 37, n, true); },
      [](AllegrexContext& c, u32 n) { vfpu_matrix_fill(c, 32, n, kVfpuFillIdentity); },
      [](AllegrexContext& c, u32 n) { vfpu_matrix_move(c, 40, 32, n); },
      [](AllegrexContext& c, u32 n) { vfpu_matrix_scale(c, 32, 36, 8, n); },
      [](AllegrexContext& c, u32 n) { vfpu_one_minus(c, 0, 0, n); },
      [](AllegrexContext& c, u32 n) { vfpu_sign(c, 32, 0, n); },
  };
  for (const Op& op : ops) {
    // Zero, one past the largest size, and the value a count of -1 turns into when unsigned.
    for (u32 size : {0u, 5u, 0xFFFFFFFFu}) {
      AllegrexContext context = fresh_context();
      vfpu_control(context, kVfpuSourcePrefix) = 0x1B;
      vfpu_control(context, kVfpuTargetPrefix) = 0xB1;
      vfpu_control(context, kVfpuDestinationPrefix) = 0x55;
      const AllegrexContext before = context;
      // Unlike vfpu_rotate at size 0, these operations refuse a bad size without even resetting
      // the prefixes.
      op(context, size);
      EXPECT_EQ(std::memcmp(context.words, before.words, sizeof before.words), 0) << size;
    }
  }
  // An unknown fill kind does nothing either.
  AllegrexContext context = fresh_context();
  vfpu_control(context, kVfpuSourcePrefix) = 0x1B;
  const AllegrexContext before = context;
  // Order 4 is valid, so the kind alone causes the refusal.
  vfpu_matrix_fill(context, 32, 4, 5);
  EXPECT_EQ(std::memcmp(context.words, before.words, sizeof before.words), 0);
}

TEST(VfpuOps, ArcsineInRadians) {
  // The result is in radians, about 1.5708 here. The quarter-turn unit that vfpu_rotate uses would
  // give 1.0.
  EXPECT_EQ(bits(vfpu_arcsine(1.0f)), bits(std::asin(1.0f)));
  // Compared by bits because -0.0 and 0.0 are equal as floats, so a lost sign would go unnoticed.
  EXPECT_EQ(bits(vfpu_arcsine(-0.0f)), bits(-0.0f));
  EXPECT_EQ(bits(vfpu_arcsine(0.5f)), bits(std::asin(0.5f)));
  EXPECT_TRUE(std::isnan(vfpu_arcsine(2.0f)));
  EXPECT_TRUE(std::isnan(vfpu_arcsine(kNaN)));
}

}  // namespace
}  // namespace kelprun
