// The matrix operations shots share with effects: a basis built on a direction of any length,
// and one row copied between matrices with its indexes checked.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_guest.h"

namespace battle_test {
namespace {

// Runs two matrix routines on scratch guest memory and checks the resulting words. Matrices are
// read as four rows of four 32-bit words, 16 bytes to a row. The basis test compares rows as
// vectors, while the copy test compares all sixteen words exactly.
constexpr u32 kOut = BattleGuest::kScratch, kDir = BattleGuest::kScratch + 0x100, kSrc = BattleGuest::kScratch + 0x200;

struct MatrixRow {
  float x, y, z;
};

// Reads the first three words of row n and leaves out the fourth, so the basis test says nothing
// about that column.
MatrixRow matrix_row(BattleGuest& g, u32 m, u32 n) {
  return {g.real(m + 16 * n), g.real(m + 16 * n + 4), g.real(m + 16 * n + 8)};
}
float row_dot(MatrixRow a, MatrixRow b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

TEST(MtxFromDirection, PutsTheNormalisedDirectionOnTheAxisOfAnOrthonormalBasis) {
  struct Case {
    int32_t axis;
    MatrixRow direction;
  };
  // The directions have different lengths, so a missing normalisation would show: (3, 0, 4) has
  // length 5 and must land on row 2 as (0.6, 0, 0.8), and (0, 0, 0.25) must grow to (0, 0, 1).
  const Case cases[] = {{2, {3.0f, 0.0f, 4.0f}}, {0, {0.0f, -2.0f, 2.0f}}, {1, {1.0f, 7.0f, -1.0f}}, {2, {0.0f, 0.0f, 0.25f}}};
  for (const Case& c : cases) {
    BattleGuest g;
    g.storef(kDir, c.direction.x);
    g.storef(kDir + 4, c.direction.y);
    g.storef(kDir + 8, c.direction.z);
    g.call(symbols::sym_MtxFromDirection, {kOut, static_cast<u32>(c.axis), 1, kDir});
    const float length = std::sqrt(row_dot(c.direction, c.direction));
    const MatrixRow on_axis = matrix_row(g, kOut, static_cast<u32>(c.axis));
    EXPECT_NEAR(on_axis.x, c.direction.x / length, 1e-6) << c.axis;
    EXPECT_NEAR(on_axis.y, c.direction.y / length, 1e-6) << c.axis;
    EXPECT_NEAR(on_axis.z, c.direction.z / length, 1e-6) << c.axis;
    for (u32 i = 0; i < 3; ++i) {
      // A row with itself must give 1 and with another row 0, which proves unit length and right
      // angles together.
      for (u32 j = 0; j < 3; ++j)
        EXPECT_NEAR(row_dot(matrix_row(g, kOut, i), matrix_row(g, kOut, j)), i == j ? 1.0 : 0.0, 1e-5) << i << j;
    }
    EXPECT_EQ(g.load(kDir), bits(c.direction.x)) << "the caller's direction stays as it was";
  }
}

TEST(MtxCopyRowTo, CopiesOneWholeRowAndNothingForAnIndexOutOfRange) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 3}, {3, 0}, {2, 2}, {1, 2}, {-1, 0}, {4, 1}, {0, -1}, {2, 4}};
  for (auto [m, n] : cases) {
    BattleGuest g;
    for (u32 i = 0; i < 16; ++i) {
      // Source words are all different and not zero, so a zero in the output can only be a word
      // left alone.
      g.store(kSrc + 4 * i, 0x100 + i);
      g.store(kOut + 4 * i, 0);
    }
    g.call(symbols::sym_MtxCopyRowTo, {kOut, static_cast<u32>(m), kSrc, static_cast<u32>(n)});
    const bool valid = m >= 0 && m < 4 && n >= 0 && n < 4;
    for (u32 i = 0; i < 16; ++i) {
      const bool copied = valid && static_cast<int32_t>(i / 4) == m;
      // The first index is the destination row and the second the source row. For {1, 2}, words 4
      // to 7 receive 0x108 to 0x10B and the other twelve stay 0. An index of -1 or 4 on either
      // side leaves all sixteen at 0.
      EXPECT_EQ(g.load(kOut + 4 * i), copied ? 0x100 + 4 * static_cast<u32>(n) + i % 4 : 0u) << m << "," << n << " word " << i;
    }
  }
}

}  // namespace
}  // namespace battle_test
