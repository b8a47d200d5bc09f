/*
 * Checks how the VFPU prefix words change vectors on their way in and out of the registers. The
 * source and target words reorder, replace or negate lanes as a vector is read, while the
 * destination word clamps and masks lanes as one is written. A vector write then puts all three
 * words back to neutral, so a test has to set its prefixes again before the next write that
 * depends on them. Values are compared as bit patterns, because NaN never equals itself and -0.0
 * equals 0.0 under float comparison.
 */
#include "kelprun/vfpu_prefixes.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <limits>

#include "kelprun/vfpu_registers.h"

namespace kelprun {
namespace {

using Lanes = std::array<u32, 4>;

// Bit patterns of 1.0, 2.0, 3.0 and 4.0, so that a case can mix plain numbers with NaN payloads
// and signed zeros.
constexpr u32 kOne = 0x3F800000, kTwo = 0x40000000, kThree = 0x40400000, kFour = 0x40800000;
constexpr u32 kNegTwo = 0xC0000000;

// Runs the prefix on a full four-lane buffer whatever the size, so a case also shows that lanes
// past the size keep their input.
Lanes apply_word(u32 prefix, u32 size, Lanes in) {
  float buffer[4];
  for (u32 i = 0; i < 4; ++i) buffer[i] = std::bit_cast<float>(in[i]);
  vfpu_apply_prefix_word(prefix, buffer, size);
  Lanes out;
  for (u32 i = 0; i < 4; ++i) out[i] = std::bit_cast<u32>(buffer[i]);
  return out;
}

// Each case is decoded by lane. In 0x11E7 lane 0 has swizzle 3, its constant bit and its absolute
// bit; with the constant bit set, the absolute bit picks the upper constants 3, 1/3, 1/4, 1/6
// instead of 0, 1, 2, 1/2, so the lane becomes 1/6. Without the constant bit it clears the sign,
// and negation comes last: 0x202E4 turns -2.0 into 2.0 and back into -2.0.
TEST(VfpuPrefixes, ApplyingSwizzleAbsoluteConstantAndNegate) {
  struct Case {
    const char* what;
    // Bits 0-7 hold a two-bit swizzle for each lane, bits 8-11 absolute, bits 12-15 constant and
    // bits 16-19 negate. 0x1B gives swizzles 3, 2, 1, 0, which reverses a quad.
    u32 prefix;
    // A swizzle that picks a lane at or past the size reads 0. With size 3, 0x34 points lane 2 at
    // lane 3, so lane 2 becomes 0 while lane 3 itself keeps 4.0.
    u32 size;
    Lanes in;
    Lanes out;
  } cases[] = {
      {"neutral", 0xE4, 4, {kOne, 0xFFC00001, 0x80000000, kFour},
       {kOne, 0xFFC00001, 0x80000000, kFour}},
      {"reverse", 0x1B, 4, {kOne, kTwo, kThree, kFour}, {kFour, kThree, kTwo, kOne}},
      {"pairwise swap reads the unchanged copy", 0xB1, 4, {kOne, kTwo, kThree, kFour},
       {kTwo, kOne, kFour, kThree}},
      {"triple lane beyond size", 0x34, 3, {kOne, kTwo, kThree, kFour},
       {kOne, kTwo, 0, kFour}},
      {"triple lane beyond size negated", 0x40034, 3, {kOne, kTwo, kThree, kFour},
       {kOne, kTwo, 0x80000000, kFour}},
      {"pair with swizzles 3 and 2", 0x1B, 2, {kOne, kTwo, kThree, kFour},
       {0, 0, kThree, kFour}},
      {"single reading lane 1", 0xE5, 1, {kOne, kTwo, kThree, kFour},
       {0, kTwo, kThree, kFour}},
      {"constant 1/2", 0x10E7, 4, {kOne, kTwo, kThree, kFour},
       {0x3F000000, kTwo, kThree, kFour}},
      {"constant 1/6", 0x11E7, 4, {kOne, kTwo, kThree, kFour},
       {0x3E2AAAAB, kTwo, kThree, kFour}},
      {"constant -1/2", 0x110E7, 4, {kOne, kTwo, kThree, kFour},
       {0xBF000000, kTwo, kThree, kFour}},
      {"constant -1/6", 0x111E7, 4, {kOne, kTwo, kThree, kFour},
       {0xBE2AAAAB, kTwo, kThree, kFour}},
      {"lower constants", 0xF0E4, 4, {kFour, kFour, kFour, kFour},
       {0, kOne, kTwo, 0x3F000000}},
      {"upper constants", 0xFFE4, 4, {kFour, kFour, kFour, kFour},
       {kThree, 0x3EAAAAAB, 0x3E800000, 0x3E2AAAAB}},
      {"negated zero constant", 0x1F0E4, 4, {kFour, kFour, kFour, kFour},
       {0x80000000, kOne, kTwo, 0x3F000000}},
      {"absolute value of a negative NaN keeps the payload", 0x3E4, 4,
       {0xFFC12345, kNegTwo, kThree, kFour}, {0x7FC12345, kTwo, kThree, kFour}},
      {"negated NaN", 0x100E4, 4, {0x7FC00000, kTwo, kThree, kFour},
       {0xFFC00000, kTwo, kThree, kFour}},
      {"absolute then negate", 0x202E4, 4, {kOne, kNegTwo, kThree, kFour},
       {kOne, kNegTwo, kThree, kFour}},
      {"cleared word: lane 0 everywhere", 0, 4, {kOne, kTwo, kThree, kFour},
       {kOne, kOne, kOne, kOne}},
      {"size above 4 stops at lane 3", 0x1B, 7, {kOne, kTwo, kThree, kFour},
       {kFour, kThree, kTwo, kOne}},
      {"size 0", 0x1B, 0, {kOne, kTwo, kThree, kFour}, {kOne, kTwo, kThree, kFour}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(apply_word(c.prefix, c.size, c.in), c.out) << c.what;
    // Both prefix words of the context apply the same way and stay as they were.
    for (u32 which : {kVfpuApplySource, kVfpuApplyTarget}) {
      AllegrexContext context{};
      // The selector passed to vfpu_apply_prefix is also the index of the control word it reads.
      vfpu_control(context, which) = c.prefix;
      float buffer[4];
      for (u32 i = 0; i < 4; ++i) buffer[i] = std::bit_cast<float>(c.in[i]);
      vfpu_apply_prefix(context, buffer, c.size, which);
      for (u32 i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<u32>(buffer[i]), c.out[i]) << c.what;
      // Applying a prefix must not consume it; that is left to the vector write.
      EXPECT_EQ(vfpu_control(context, which), c.prefix);
    }
  }
}

// The three words hold different swizzles, so the order of the lanes tells which word was used:
// 0x1B reverses, 0xE4 keeps the order and 0xB1 swaps pairs.
TEST(VfpuPrefixes, EachSelectorUsesItsOwnWord) {
  AllegrexContext context{};
  vfpu_control(context, kVfpuSourcePrefix) = 0x1B;
  vfpu_control(context, kVfpuTargetPrefix) = 0xE4;
  vfpu_control(context, kVfpuDestinationPrefix) = 0xB1;
  // Adding w << 23 raises the exponent by w, so words 0 to 3 hold 1.0, 2.0, 4.0 and 8.0.
  for (u32 w = 0; w < 4; ++w) vfpu_word(context, w) = kOne + (w << 23);
  float source[4] = {}, target[4] = {}, other[4] = {};
  vfpu_read_vector_prefixed(context, source, 0, 4, kVfpuApplySource);
  vfpu_read_vector_prefixed(context, target, 0, 4, kVfpuApplyTarget);
  // Selector 2 is also the index of the destination word, yet the lanes come back in order, so the
  // pair swap stored there is not applied to a read.
  vfpu_read_vector_prefixed(context, other, 0, 4, 2);
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(std::bit_cast<u32>(source[i]), kOne + ((3 - i) << 23));
    EXPECT_EQ(std::bit_cast<u32>(target[i]), kOne + (i << 23));
    EXPECT_EQ(std::bit_cast<u32>(other[i]), kOne + (i << 23));
  }
}

TEST(VfpuPrefixes, NewContextReadsLaneZeroUntilTheFirstReset) {
  AllegrexContext context{};
  for (u32 w = 0; w < 4; ++w) vfpu_word(context, w) = kOne + (w << 23);
  float before[4] = {};
  vfpu_read_vector_prefixed(context, before, 0, 4, kVfpuApplySource);
  for (float f : before) EXPECT_EQ(std::bit_cast<u32>(f), kOne);
  vfpu_reset_prefixes(context);
  float after[4] = {};
  vfpu_read_vector_prefixed(context, after, 0, 4, kVfpuApplySource);
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<u32>(after[i]), kOne + (i << 23));
}

TEST(VfpuPrefixes, OnlyDestinationWritesConsumeThePrefixes) {
  AllegrexContext context{};
  // For control words 0 to 2: the source reverses, the target swaps pairs, and the destination
  // clamps all four lanes to [0, 1].
  const u32 prefixes[3] = {0x1B, 0xB1, 0x55};
  auto set_prefixes = [&] {
    for (u32 k = 0; k < 3; ++k) vfpu_control(context, k) = prefixes[k];
  };
  auto prefixes_kept = [&] {
    for (u32 k = 0; k < 3; ++k) {
      if (vfpu_control(context, k) != prefixes[k]) return false;
    }
    return true;
  };
  set_prefixes();
  float buffer[16] = {};
  // Raw reads, prefixed reads, applying a prefix and both matrix copies all have to leave the
  // three words alone; the vector write below is the first call that may change them.
  vfpu_read_vector(context, buffer, 5, 4);
  vfpu_apply_prefix(context, buffer, 4, kVfpuApplySource);
  vfpu_apply_prefix(context, buffer, 4, kVfpuApplyTarget);
  vfpu_read_vector_prefixed(context, buffer, 5, 3, kVfpuApplyTarget);
  vfpu_read_matrix(context, buffer, 0, 4);
  vfpu_write_matrix(context, buffer, 0, 4);
  (void)vfpu_read_bits(context, 128);
  EXPECT_TRUE(prefixes_kept());
  vfpu_write_vector(context, buffer, 5, 4);
  EXPECT_EQ(vfpu_control(context, kVfpuSourcePrefix), 0xE4u);
  EXPECT_EQ(vfpu_control(context, kVfpuTargetPrefix), 0xE4u);
  EXPECT_EQ(vfpu_control(context, kVfpuDestinationPrefix), 0u);
  // A fully masked write stores nothing but still resets.
  set_prefixes();
  // Bit 8 masks lane 0, the only lane of a single. Register 1 is word 4, so the 3.0 placed there
  // has to survive the write of 1.0.
  vfpu_control(context, kVfpuDestinationPrefix) = 0x100;
  vfpu_word(context, 4) = kThree;
  const float one[4] = {1.0f};
  vfpu_write_vector(context, one, 1, 1);
  EXPECT_EQ(vfpu_word(context, 4), kThree);
  EXPECT_EQ(vfpu_control(context, kVfpuSourcePrefix), 0xE4u);
  EXPECT_EQ(vfpu_control(context, kVfpuTargetPrefix), 0xE4u);
  EXPECT_EQ(vfpu_control(context, kVfpuDestinationPrefix), 0u);
}

// Mode 1 clamps to [0, 1] and mode 3 to [-1, 1], with NaN going to the lower bound in both. Modes
// 0 and 2 return the input unchanged.
TEST(VfpuPrefixes, DestinationSaturation) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    u32 mode;
    float in;
    float out;
  } cases[] = {
      {1, 1.5f, 1.0f},   {1, -0.25f, 0.0f}, {1, nan, 0.0f},    {1, 0.5f, 0.5f},
      {1, inf, 1.0f},    {3, -7.0f, -1.0f}, {3, nan, -1.0f},   {3, 0.25f, 0.25f},
      {3, 2.0f, 1.0f},   {3, -inf, -1.0f},  {0, 5.0f, 5.0f},   {2, -5.0f, -5.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::bit_cast<u32>(vfpu_saturate(c.in, c.mode)), std::bit_cast<u32>(c.out))
        << c.mode << " " << c.in;
    // The same through a write, in each lane of a quad.
    for (u32 lane = 0; lane < 4; ++lane) {
      AllegrexContext context{};
      // Each lane has a two-bit mode in the low byte: mode 3 for lane 3 is 0xC0. The other lanes
      // get mode 0 and must come through unclamped.
      vfpu_control(context, kVfpuDestinationPrefix) = c.mode << (2 * lane);
      float buffer[4] = {c.in, c.in, c.in, c.in};
      vfpu_write_vector(context, buffer, 2, 4);
      for (u32 i = 0; i < 4; ++i) {
        const float expected = i == lane ? c.out : c.in;
        // Quad 2 is column 2 of matrix 0, which is words 8 to 11.
        EXPECT_EQ(vfpu_word(context, 8 + i), std::bit_cast<u32>(expected)) << lane << " " << i;
      }
    }
  }
  // NaN modes 0 and 2 keep the pattern.
  EXPECT_EQ(std::bit_cast<u32>(vfpu_saturate(std::bit_cast<float>(0xFFC00123u), 2)), 0xFFC00123u);
}

TEST(VfpuPrefixes, WriteMaskSelectsLanesNotPositions) {
  AllegrexContext context{};
  for (u32 w = 0; w < 4; ++w) vfpu_word(context, w) = 0xDEAD0000 + w;
  // Mask lanes 1 and 3, clamp every lane to [0, 1]; quad 64 puts lanes at words 2, 3, 0, 1.
  vfpu_control(context, kVfpuDestinationPrefix) = 0xA55;
  // Lane 0 clamps 2.0 to 1.0 and lands in word 2, lane 2 clamps -4.0 to 0 and lands in word 0, and
  // masked lanes 1 and 3 leave their marker words in place.
  const float result[4] = {2.0f, 3.0f, -4.0f, 5.0f};
  vfpu_write_vector(context, result, 64, 4);
  EXPECT_EQ(vfpu_word(context, 2), kOne);
  EXPECT_EQ(vfpu_word(context, 3), 0xDEAD0003u);
  EXPECT_EQ(vfpu_word(context, 0), 0u);
  EXPECT_EQ(vfpu_word(context, 1), 0xDEAD0001u);
  // A size above 4 stops at lane 3.
  vfpu_write_vector(context, result, 0, 9);
  for (u32 w = 0; w < 4; ++w) EXPECT_EQ(vfpu_word(context, w), std::bit_cast<u32>(result[w]));
  EXPECT_EQ(vfpu_word(context, 4), 0u);
}

TEST(VfpuPrefixes, ResetRestoresNeutralWordsOnly) {
  AllegrexContext context{};
  // Fills all 16 control words, so that a reset reaching past the three prefixes would show in
  // words 3 to 15.
  for (u32 k = 0; k < 16; ++k) vfpu_control(context, k) = 0x77;
  vfpu_reset_prefixes(context);
  EXPECT_EQ(vfpu_control(context, 0), 0xE4u);
  EXPECT_EQ(vfpu_control(context, 1), 0xE4u);
  EXPECT_EQ(vfpu_control(context, 2), 0u);
  for (u32 k = 3; k < 16; ++k) EXPECT_EQ(vfpu_control(context, k), 0x77u);
}

}  // namespace
}  // namespace kelprun
