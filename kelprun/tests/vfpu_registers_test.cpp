/*
 * Checks how VFPU register numbers map to the 128 register words, and that raw copies move bits
 * without change. The index helpers are compared with word lists written out by hand, then the
 * reads are run on a context in which each word names itself. Bigger sweeps check properties of
 * the numbering, such as full cover of a matrix and transposition. The raw reads and matrix writes
 * used here ignore the prefixes, so no reset is needed first.
 */
#include "kelprun/vfpu_registers.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kelprun/vfpu_prefixes.h"

namespace kelprun {
namespace {

// Every register word holds a distinct pattern: word w holds 0x40000000 + w.
AllegrexContext numbered_context() {
  AllegrexContext context{};
  for (u32 w = 0; w < 128; ++w) vfpu_word(context, w) = 0x40000000 + w;
  return context;
}

std::vector<u32> vector_words(u32 number, u32 size) {
  std::vector<u32> words;
  for (u32 i = 0; i < size; ++i) words.push_back(vfpu_lane_index(number, size, i));
  return words;
}

// A word is 16 * matrix + 4 * column + row. In a vector number bits 0-1 pick the line, bits 2-4
// the matrix, bit 5 a row instead of a column, and bit 6 a later start: 2 for pairs and quads, 1
// for triples. Quad 125 is row 1 of matrix 7 from column 2, and it wraps: 121, 125, 113, 117. For
// a single, bits 5-6 are the row, so 104 is 32 + 3 = 35.
TEST(VfpuRegisters, SinglesAndVectorsSelectTheirWords) {
  struct Case {
    u32 number;
    u32 size;
    std::vector<u32> words;
  } cases[] = {
      {0, 1, {0}},           {1, 1, {4}},           {32, 1, {1}},
      {96, 1, {3}},          {104, 1, {35}},        {127, 1, {127}},
      {69, 2, {22, 23}},     {36, 2, {16, 20}},     {5, 2, {20, 21}},
      {65, 3, {5, 6, 7}},    {100, 3, {20, 24, 28}}, {3, 3, {12, 13, 14}},
      {37, 4, {17, 21, 25, 29}}, {64, 4, {2, 3, 0, 1}}, {96, 4, {8, 12, 0, 4}},
      {11, 4, {44, 45, 46, 47}}, {125, 4, {121, 125, 113, 117}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vector_words(c.number, c.size), c.words) << c.number << " size " << c.size;
    // The raw read copies exactly those words, lane 0 first.
    AllegrexContext context = numbered_context();
    float out[4];
    // The -9.0 filler shows that lanes past the size are not written.
    for (float& f : out) f = -9.0f;
    vfpu_read_vector(context, out, c.number, c.size);
    for (u32 i = 0; i < 4; ++i) {
      const u32 expected = i < c.size ? 0x40000000 + c.words[i] : std::bit_cast<u32>(-9.0f);
      EXPECT_EQ(std::bit_cast<u32>(out[i]), expected) << c.number << " lane " << i;
    }
  }
}

// Vector j uses line (first line + j) modulo 4. Number 66 with order 3 starts at column 2 and row
// 1, so its vectors come from columns 2, 3 and then 0.
TEST(VfpuRegisters, MatricesAndTransposedViewsSelectTheirWords) {
  struct Case {
    u32 number;
    u32 order;
    std::vector<std::vector<u32>> vectors;
  } cases[] = {
      {4, 3, {{16, 17, 18}, {20, 21, 22}, {24, 25, 26}}},
      {36, 4, {{16, 20, 24, 28}, {17, 21, 25, 29}, {18, 22, 26, 30}, {19, 23, 27, 31}}},
      {97, 2, {{9, 13}, {10, 14}}},
      {0, 4, {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}}},
      {66, 3, {{9, 10, 11}, {13, 14, 15}, {1, 2, 3}}},
      {104, 1, {{35}}},
  };
  for (const Case& c : cases) {
    for (u32 j = 0; j < c.order; ++j) {
      for (u32 i = 0; i < c.order; ++i) {
        EXPECT_EQ(vfpu_matrix_index(c.number, c.order, j, i), c.vectors[j][i])
            << c.number << " (" << j << ", " << i << ")";
      }
    }
    AllegrexContext context = numbered_context();
    float out[16];
    for (float& f : out) f = -9.0f;
    vfpu_read_matrix(context, out, c.number, c.order);
    for (u32 e = 0; e < 16; ++e) {
      // The buffer keeps a stride of four for every order, so vector j starts at entry 4 * j and
      // smaller orders leave gaps.
      const u32 j = e / 4, i = e % 4;
      const u32 expected = j < c.order && i < c.order ? 0x40000000 + c.vectors[j][i]
                                                      : std::bit_cast<u32>(-9.0f);
      EXPECT_EQ(std::bit_cast<u32>(out[e]), expected) << c.number << " entry " << e;
    }
  }
}

TEST(VfpuRegisters, ColumnsAndRowsPartitionEachMatrix) {
  for (u32 matrix = 0; matrix < 8; ++matrix) {
    for (u32 orientation : {0u, 32u}) {
      std::set<u32> seen;
      for (u32 line = 0; line < 4; ++line) {
        for (u32 word : vector_words(orientation | (matrix << 2) | line, 4)) {
          EXPECT_EQ(word / 16, matrix);
          seen.insert(word);
        }
      }
      // Four lines of four lanes give 16 words, so 16 distinct ones mean that no word is repeated
      // or left out.
      EXPECT_EQ(seen.size(), 16u) << matrix << " " << orientation;
    }
  }
  // A column and the row of the same line cross in exactly one word, their diagonal element.
  for (u32 n = 0; n < 32; ++n) {
    const std::vector<u32> column = vector_words(n, 4), row = vector_words(n | 32, 4);
    // Lane i of the column is word 4 * line + i and lane i of the row is 4 * i + line, within the
    // same matrix. For n = 6 these are 24 to 27 and 18, 22, 26, 30, which agree only at lane 2.
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(column[i] == row[i], i == (n & 3)) << n;
  }
}

TEST(VfpuRegisters, TransposedMatrixIsTheMirrorImage) {
  for (u32 number : {0u, 4u, 28u, 64u, 73u}) {
    // Order 1 is left out because bit 5 is then part of the row of a single and does not
    // transpose.
    for (u32 order = 2; order <= 4; ++order) {
      for (u32 j = 0; j < order; ++j) {
        for (u32 i = 0; i < order; ++i) {
          const u32 word = vfpu_matrix_index(number, order, j, i);
          const u32 mirrored = vfpu_matrix_index(number | 32, order, j, i);
          // Swaps the column and row bits and keeps the matrix: word 22, column 1 and row 2 of
          // matrix 1, becomes 16 + 8 + 1 = 25.
          EXPECT_EQ(mirrored, (word & ~15u) | ((word & 3) << 2) | ((word >> 2) & 3));
        }
      }
    }
  }
}

TEST(VfpuRegisters, CopiesKeepBitPatterns) {
  AllegrexContext context{};
  // Negative zero, a quiet NaN with a payload, a signalling NaN and the smallest denormal: values
  // that float arithmetic could alter but a copy of bits must not.
  const u32 patterns[4] = {0x80000000, 0x7FC01234, 0xFF800001, 0x00000001};
  float quad[4];
  for (u32 i = 0; i < 4; ++i) quad[i] = std::bit_cast<float>(patterns[i]);
  float matrix[16] = {};
  // Vector 3 of the transposed view is row 3, so the patterns go to words 35, 39, 43 and 47 and
  // come back as the last entry of each column.
  for (u32 i = 0; i < 4; ++i) matrix[12 + i] = quad[i];
  vfpu_write_matrix(context, matrix, 40, 4);  // transposed matrix 2
  float back[16] = {};
  vfpu_read_matrix(context, back, 8, 4);  // the same matrix by columns
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<u32>(back[4 * i + 3]), patterns[i]);
  vfpu_read_vector(context, quad, 43, 4);  // row 3 of matrix 2
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<u32>(quad[i]), patterns[i]);
  // Order 0 copies nothing; the raw copies leave the prefixes alone.
  vfpu_control(context, kVfpuSourcePrefix) = 0x1B;
  float untouched[16] = {};
  vfpu_read_matrix(context, untouched, 8, 0);
  vfpu_write_matrix(context, untouched, 8, 0);
  for (float f : untouched) EXPECT_EQ(std::bit_cast<u32>(f), 0u);
  // Had the order 0 write stored its zeros, this word would have lost its pattern.
  EXPECT_EQ(vfpu_word(context, 32 + 3), patterns[0]);
  EXPECT_EQ(vfpu_control(context, kVfpuSourcePrefix), 0x1Bu);
}

// Numbers 0 to 127 read singles, 128 to 143 read control words 0 to 15, and anything above gives
// 0.
TEST(VfpuRegisters, ReadBitsReachesSinglesAndControlWords) {
  AllegrexContext context = numbered_context();
  for (u32 k = 0; k < 16; ++k) vfpu_control(context, k) = 0x1000 + k;
  const struct {
    u32 number;
    u32 expected;
  } cases[] = {
      {0, 0x40000000},  {104, 0x40000000 + 35}, {96, 0x40000003}, {127, 0x4000007F},
      {128, 0x1000},    {131, 0x1003},          {143, 0x100F},    {144, 0},
      {0xFFFFFFFF, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(vfpu_read_bits(context, c.number), c.expected) << c.number;
}

// Register word w is context word 68 + w and control word k is 196 + k, so the control words
// follow directly after the registers.
TEST(VfpuRegisters, ContextWordsFollowTheLayout) {
  AllegrexContext context{};
  vfpu_word(context, 0) = 1;
  vfpu_word(context, 127) = 2;
  vfpu_control(context, kVfpuSourcePrefix) = 3;
  vfpu_control(context, kVfpuCondition) = 4;
  EXPECT_EQ(context.words[68], 1u);
  EXPECT_EQ(context.words[195], 2u);
  EXPECT_EQ(context.words[196], 3u);
  EXPECT_EQ(context.words[199], 4u);
}

}  // namespace
}  // namespace kelprun
