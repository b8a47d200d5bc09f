// The effect-script vector, transform and matrix opcodes (10, 11, 12), recompiled and under
// qemu-mipsel: vectors in registers r3-r10 and the four cells, matrices in shared matrices 0
// and 1 reached through r7 and r8, against values worked from the opcodes' definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "command_words.h"
#include "script_cases.h"

namespace {

using namespace effect_test;

// Gives the bit patterns of the values, the form in which registers, cells and matrices are
// filled.
Words floats(std::initializer_list<float> values) {
  Words out;
  for (const float v : values) out.push_back(fb(v));
  return out;
}

// Compares bit patterns, so 0 and -0 count as different. Where a result may be a negative zero,
// use a tolerance of 0 instead.
Want eqf(Slot slot, float v) { return eq(slot, fb(v)); }

// Expects the values in consecutive slots from the first one. A negative tolerance, the default,
// asks for equal bits; 0 asks for equal numbers, which lets -0 pass for 0, as the reflection in
// 11/7 and the negated row in 12/5 need.
std::vector<Want> vector_at(Slot first, std::initializer_list<float> values, double tolerance = -1) {
  std::vector<Want> out;
  int i = 0;
  for (const float v : values) {
    const Slot slot = static_cast<Slot>(first + i++);
    out.push_back(tolerance < 0 ? eqf(slot, v) : near_value(slot, v, tolerance));
  }
  return out;
}

// r7 = shared matrix 0, r8 = shared matrix 1, then the instruction, then a stop.
Words with_matrices(const Words& instruction) {
  // The set-up takes words 0 to 3, so the instruction starts at word 4. It overwrites r7 and r8,
  // so a case's own register values can only be relied on in the others.
  return cat({{h(9, 2, 7, kMat), 0, h(9, 2, 8, kMat), 1}, instruction, {h(0, 2)}});
}

// Runs as a main program, because the addresses must be loaded before the instruction under test.
// Results are read after the stop, so these cases check matrices, cells or flags and not the next
// address.
Case matrix_case(const std::string& name, const Words& instruction, Words m0, Words m1, std::vector<Want> want,
                 Words regs = {}) {
  Case c{name, with_matrices(instruction), std::move(regs), {}, {}, std::move(want), true};
  c.m0 = std::move(m0);
  c.m1 = std::move(m1);
  return c;
}

const Words kIdentity = floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
// A quarter turn about z and a translation: rows (0, 1, 0), (-1, 0, 0), (0, 0, 1), (10, 20, 30).
const Words kTurned = floats({0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1});
// Sixteen different values, element 4i + j being 4i + j + 1, so a row or column that ends up in
// the wrong place shows.
const Words kCounting = floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});

// Row i of a times column j of b, as suits row vectors with the translation in row 3. For
// kCounting by itself element 0 is 1 + 10 + 27 + 52 = 90 and the largest is 600; such whole
// numbers are exact in a float, so the result can be compared bit for bit.
std::vector<float> product(const Words& a, const Words& b) {
  std::vector<float> out(16);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += as_float(a[4 * i + k]) * as_float(b[4 * k + j]);
      out[4 * i + j] = sum;
    }
  }
  return out;
}

// Looks at matrix 0 alone, row by row, so an instruction tested with this must have r7 as its
// destination.
std::vector<Want> matrix_is(const std::vector<float>& m, double tolerance = -1) {
  std::vector<Want> out;
  for (int i = 0; i < 16; ++i) {
    const Slot slot = static_cast<Slot>(kM0 + i);
    out.push_back(tolerance < 0 ? eqf(slot, m[i]) : near_value(slot, m[i], tolerance));
  }
  return out;
}

std::vector<float> as_floats(const Words& w) {
  std::vector<float> out;
  for (const u32 v : w) out.push_back(as_float(v));
  return out;
}

// Rows 0-2 of matrix 0 of unit length and at right angles.
void orthonormal(const u32* got) {
  // Takes the nine dot products of the three rows: 1 for a row with itself, 0 for two different
  // rows. The fourth column is left out. Negating a row would give the same products, so cases
  // where the direction matters also check single elements.
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double dot = 0;
      for (int k = 0; k < 3; ++k) dot += as_float(got[kM0 + 4 * i + k]) * as_float(got[kM0 + 4 * j + k]);
      EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-5) << "rows " << i << ", " << j;
    }
  }
}

// The cells' vector of unit length.
void unit_cells(const u32* got) {
  // Compares the squared length with 1, which needs no square root and accepts whatever direction
  // the random vector takes.
  const double x = as_float(got[kCell0]), y = as_float(got[kCell1]), z = as_float(got[kCell2]);
  EXPECT_NEAR(x * x + y * y + z * z, 1.0, 1e-5);
}

// A = cell 0 (three or four cells), B = r3, C = r6: the instruction's words.
Words cells_b_c(u32 op, u32 sub) { return cat({{h(op, sub, kIdx)}, cell(0), {3, d(6)}}); }

// Register words 0 to 2 are B and the following ones C, which an operation may read as a vector or
// as a single float. The cells are given only when their old contents matter.
Case cells_case(const std::string& name, u32 op, u32 sub, Words regs, std::vector<Want> want, Words cells = {}) {
  return {name, cells_b_c(op, sub), std::move(regs), std::move(cells), {}, std::move(want)};
}

TEST(EffectScriptVectors, VectorOperations) {
  const Words b_c = floats({1, 2, 3, 10, 20, 30});
  // A fourth cell preset to 9 shows how many components are written: 10/10 and 10/20 leave it,
  // while 10/2 and 10/7 write all four. 10/23 takes an element number and then an operation: 0
  // reads, 1 sets, 4 multiplies and 5 divides, with the outcome in r28. Element 3 with operation 4
  // gives 4 x 3 = 12. A divisor of 0 leaves the element at 2 and sets r28 to 0, and element 4
  // faults.
  std::vector<Case> cases = {
      {"10/0 skips its operand", {h(10, 0, 0, 3)}, {}, {}, {}, {eq(kNext, at(1))}},
      {"10/1 prints and goes on", {h(10, 1, 0, 3)}, {}, {}, {}, {eq(kNext, at(1)), eq(kFlags, 0x400008)}},
      {"10/2 copies four components", cat({{h(10, 2, kIdx)}, cell(0), {3}}), floats({1, 2, 3, 4}), {}, {},
       vector_at(kCell0, {1, 2, 3, 4})},
      {"10/3 sets three float words", {h(10, 3, 0, 3), fb(1), fb(2), fb(3)}, {}, {}, {},
       [] { auto w = vector_at(kR3, {1, 2, 3}); w.push_back(eq(kNext, at(4))); return w; }()},
      {"10/4 from three floats", {h(10, 4, 3, kImm), fb(4), d(kImm), fb(5), d(kImm), fb(6)}, {}, {}, {},
       [] { auto w = vector_at(kR3, {4, 5, 6}); w.push_back(eq(kNext, at(6))); return w; }()},
      cells_case("10/5 adds", 10, 5, b_c, vector_at(kCell0, {11, 22, 33})),
      cells_case("10/21 adds as 5", 10, 21, b_c, vector_at(kCell0, {11, 22, 33})),
      cells_case("10/6 subtracts", 10, 6, b_c, vector_at(kCell0, {-9, -18, -27})),
      cells_case("10/22 subtracts as 6", 10, 22, b_c, vector_at(kCell0, {-9, -18, -27})),
      {"10/7 multiplies four components", cat({{h(10, 7, kIdx)}, cell(0), {3, d(7)}}), floats({1, 2, 3, 4, 5, 6, 7, 8}),
       {}, {}, vector_at(kCell0, {5, 12, 21, 32})},
      cells_case("10/8 by the inverse of a float", 10, 8, floats({1, 2, 3, 4}),
                 vector_at(kCell0, {1 * (1 / 4.0f), 2 * (1 / 4.0f), 3 * (1 / 4.0f)})),
      cells_case("10/9 by a float", 10, 9, floats({1, 2, 3, 4}), vector_at(kCell0, {4, 8, 12})),
      {"10/10 negates three components", cat({{h(10, 10, kIdx)}, cell(0), {3}}), floats({1, -2, 3}), {9, 9, 9, 9},
       {}, [] { auto w = vector_at(kCell0, {-1, 2, -3}); w.push_back(eq(kCell3, 9)); return w; }()},
      {"10/11 normalises", cat({{h(10, 11, kIdx)}, cell(0), {3}}), floats({3, 4, 0}), {}, {},
       vector_at(kCell0, {0.6f, 0.8f, 0}, 1e-6)},
      {"10/11 makes zero (1, 0, 0)", cat({{h(10, 11, kIdx)}, cell(0), {3}}), floats({0, 0, 0}), {}, {},
       vector_at(kCell0, {1, 0, 0})},
      cells_case("10/12 measures a distance", 10, 12, floats({0, 0, 0, 3, 4, 0}), {eqf(kCell0, 5)}),
      {"10/20 copies three components", cat({{h(10, 20, kIdx)}, cell(0), {3}}), floats({1, 2, 3, 4}), {9, 9, 9, 9},
       {}, [] { auto w = vector_at(kCell0, {1, 2, 3}); w.push_back(eq(kCell3, 9)); return w; }()},
      {"10/23 reads an element into r28", cat({{h(10, 23, kIdx)}, cell(0), {3, 2, 0}}), floats({0}),
       floats({1, 2, 7, 4}), {}, {eq(kR28, fb(7)), eq(kNext, at(6))}},
      {"10/23 sets an element", cat({{h(10, 23, kIdx)}, cell(0), {3, 1, 1}}), floats({5}), floats({1, 2, 3, 4}), {},
       {eqf(kCell1, 5), eq(kR28, fb(5))}},
      {"10/23 adds, subtracts, multiplies", cat({{h(10, 23, kIdx)}, cell(0), {3, 3, 4}}), floats({3}),
       floats({1, 2, 3, 4}), {}, {eqf(kCell3, 12), eq(kR28, fb(12))}},
      {"10/23 divides", cat({{h(10, 23, kIdx)}, cell(0), {3, 0, 5}}), floats({4}), floats({2, 2, 3, 4}), {},
       {eqf(kCell0, 0.5f), eq(kR28, fb(0.5f))}},
      {"10/23 does not divide by 0", cat({{h(10, 23, kIdx)}, cell(0), {3, 0, 5}}), floats({0}), floats({2, 2, 3, 4}),
       {}, {eqf(kCell0, 2), eq(kR28, 0)}},
      fault_case("10/23 element 4", cat({{h(10, 23, kIdx)}, cell(0), {3, 4, 1}})),
      {"10/24 sets four float words", {h(10, 24, 0, 3), fb(1), fb(2), fb(3), fb(4)}, {}, {}, {},
       [] { auto w = vector_at(kR3, {1, 2, 3, 4}); w.push_back(eq(kNext, at(5))); return w; }()},
      {"10/25 from four floats", cat({{h(10, 25, kIdx)}, cell(0), {3, d(4), d(5), d(6)}}), floats({1, 2, 3, 4}), {},
       {}, vector_at(kCell0, {1, 2, 3, 4})},
      fault_case("10/13 is not defined", {h(10, 13, 3, 4)}),
  };
  run_cases(cases);
}

TEST(EffectScriptVectors, Transforms) {
  // A = cell 0, B = r7 (matrix 0), C = r3.
  const Words through = cat({{h(11, 0, kIdx)}, cell(0), {7, d(3)}});
  const Words rotated = cat({{h(11, 1, kIdx)}, cell(0), {7, d(3)}});
  // Sends (1, 2, 3) through kTurned. The rows weighted by 1, 2 and 3 add up to (-2, 1, 3), the
  // answer for a direction; a point also gets the translation (10, 20, 30), which makes (8, 21,
  // 33).
  auto transformed = [](const std::string& name, const Words& instruction, std::vector<Want> want) {
    Case c{name, with_matrices(instruction), floats({1, 2, 3}), {}, {}, std::move(want), true};
    c.m0 = kTurned;
    return c;
  };
  // The case without a matrix skips the set-up, so r7 holds no matrix address and the cells must
  // keep their 5s. 11/4 starts from C: 2 + 0.25 x (10 - 2) = 4. 11/7 takes one more word after its
  // operands, and its 9 does not change the unit length of the result. In 11/13 the vectors are at
  // right angles, 16384 units, and the result is scaled by 57.295776 to about -938734, so a
  // tolerance of 200 is small.
  std::vector<Case> cases = {
      transformed("11/0 a point", through, vector_at(kCell0, {8, 21, 33})),
      transformed("11/1 a direction", rotated, vector_at(kCell0, {-2, 1, 3})),
      {"11/0 without a matrix does nothing", through, floats({1, 2, 3}), {5, 5, 5}, {}, {eq(kCell0, 5), eq(kCell2, 5)}},
      {"11/4 from C toward B", cat({{h(11, 4, kIdx)}, cell(0), {3, d(6), d(9)}}),
       floats({10, 10, 10, 2, 2, 2, 0.25f}), {}, {}, vector_at(kCell0, {4, 4, 4})},
      {"11/5 the angles of a vector", cat({{h(11, 5, kIdx)}, cell(0), {3}}), floats({1, 1, 0, 90}), {}, {},
       vector_at(kCell0, {1.5707963f, 0, 0.7853982f}, 2e-3)},
      {"11/6 a random unit vector", cat({{h(11, 6, 0, kIdx)}, cell(0)}), {}, {}, {}, {eq(kNext, at(3))}, false, {},
       {}, unit_cells},
      {"11/7 reflects and normalises", cat({{h(11, 7, kIdx)}, cell(0), {3, d(6), fb(9)}}), floats({0, 1, 0, 0, 1, 0}),
       {}, {}, [] { auto w = vector_at(kCell0, {0, -1, 0}, 0); w.push_back(eq(kNext, at(6))); return w; }()},
      {"11/8 a length", cat({{h(11, 8, kIdx)}, cell(0), {3}}), floats({3, 4, 0}), {}, {}, {eqf(kCell0, 5)}},
      {"11/9 about pole axis 0", cat({{h(11, 9, kIdx)}, cell(0), {3, d(4), 0}}), floats({90, 0}), {}, {},
       vector_at(kCell0, {0, 0, -1}, 1e-6)},
      {"11/9 about pole axis 1", cat({{h(11, 9, kIdx)}, cell(0), {3, d(4), 1}}), floats({90, 90}), {}, {},
       vector_at(kCell0, {0, 0, 1}, 1e-6)},
      {"11/9 about pole axis 2", cat({{h(11, 9, kIdx)}, cell(0), {3, d(4), 2}}), floats({0, 0}), {}, {},
       vector_at(kCell0, {0, 0, 1}, 1e-6)},
      fault_case("11/9 about pole axis 3", cat({{h(11, 9, kIdx)}, cell(0), {3, d(4), 3}})),
      {"11/10 a cross product", cat({{h(11, 10, kIdx)}, cell(0), {3, d(6)}}), floats({1, 0, 0, 0, 1, 0}), {}, {},
       vector_at(kCell0, {0, 0, 1})},
      {"11/11 a dot product", cat({{h(11, 11, kIdx)}, cell(0), {3, d(6)}}), floats({1, 2, 3, 4, 5, 6}), {}, {},
       {eqf(kCell0, 32)}},
      {"11/13 a dot product's angle, negated for B.x >= 0", cat({{h(11, 13, kIdx)}, cell(0), {3, d(6)}}),
       floats({0, 1, 0, 1, 0, 0}), {}, {}, {near_value(kCell0, -16384 * 57.295776, 200)}},
      {"11/12 skips three operands", {h(11, 12, 3, 4), d(5)}, {}, {}, {}, {eq(kNext, at(2))}},
  };
  run_cases(cases);
}

TEST(EffectScriptVectors, Matrices) {
  const std::vector<float> turned = as_floats(kTurned);
  std::vector<float> with_row3 = as_floats(kCounting);
  with_row3[12] = 7, with_row3[13] = 8, with_row3[14] = 9;
  // Copying a row takes all four components: row 0 from row 3 of kTurned becomes (10, 20, 30, 1),
  // whereas setting row 3 from a vector in 12/2 leaves its last element at 16.
  std::vector<float> row_copied = as_floats(kIdentity);
  for (int j = 0; j < 4; ++j) row_copied[4 + j] = turned[4 + j];
  std::vector<float> row_to = as_floats(kIdentity);
  for (int j = 0; j < 4; ++j) row_to[j] = turned[12 + j];
  // The rigid inverse of the turn: rotation transposed, translation (-20, 10, -30).
  const std::vector<float> inverse = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -20, 10, -30, 1};
  std::vector<float> transposed(16);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) transposed[4 * i + j] = with_row3[0] == 1 ? as_float(kCounting[4 * j + i]) : 0;
  }
  // The mirror negates the whole column, translation included: 2, 6, 10 and 14 change sign.
  std::vector<float> mirrored = as_floats(kCounting);
  for (int i = 0; i < 4; ++i) mirrored[4 * i + 1] = -mirrored[4 * i + 1];
  std::vector<float> flat = as_floats(kCounting);
  flat[13] = 0;
  // Rows 0 to 2 are multiplied by 2, 3 and 4, matching the vector the case puts in r3 to r5. The
  // fourth column is scaled too, so row 1 becomes 15, 18, 21, 24, and row 3 stays as it was.
  std::vector<float> scaled = as_floats(kCounting);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) scaled[4 * i + j] *= static_cast<float>(i + 2);
  }
  // Facing the eye at (0, 0, -10) from the origin with the world up: rows (0, 0, 1), (0, 1, 0),
  // (1, 0, 0) over the unit matrix.
  const std::vector<float> facing = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
  // Parentheses make sixteen zeros; braces would make a list of two words, 16 and 0.
  const Words zeros(16, 0);
  // 12/5 takes a negative selector as a negated row: -2 stands for row 1, so (-1, 0, 0) comes out
  // as (1, 0, 0), while row 4 faults. 12/15 likewise faults on column 3. 12/35 normalises each of
  // rows 0 to 2 before scaling, so lengths 3, 2 and 5 all become 2 and the translation stays. The
  // null matrix case names r9, which the set-up leaves alone, and matrix 0 must not change.
  std::vector<Case> cases = {
      {"12/0 skips", {h(12, 0, 0, 3)}, {}, {}, {}, {eq(kNext, at(1))}},
      matrix_case("12/1 copies", {h(12, 1, 7, 8)}, zeros, kTurned, matrix_is(turned)),
      matrix_case("12/2 a vector into row 3", {h(12, 2, 7, 3), 3}, kCounting, {}, matrix_is(with_row3), floats({7, 8, 9})),
      matrix_case("12/40 as 2", {h(12, 40, 7, 3), 3}, kCounting, {}, matrix_is(with_row3), floats({7, 8, 9})),
      matrix_case("12/3 row 1 from row 1", {h(12, 3, 7, 8), 1}, kIdentity, kTurned, matrix_is(row_copied)),
      matrix_case("12/4 row 0 from row 3", {h(12, 4, 7, 8), 0, 3}, kIdentity, kTurned, matrix_is(row_to)),
      matrix_case("12/5 a row into a vector", cat({{h(12, 5, kIdx)}, cell(0), {8, 3}}), {}, kTurned,
                  vector_at(kCell0, {10, 20, 30})),
      matrix_case("12/5 minus a row", cat({{h(12, 5, kIdx)}, cell(0), {8, s(-2)}}), {}, kTurned,
                  vector_at(kCell0, {1, 0, 0}, 0)),
      matrix_case("12/5 row 4 stops the instance", cat({{h(12, 5, kIdx)}, cell(0), {8, 4}}), {}, kTurned,
                  {eq(kFlags, 0x400008u | kFaulted)}),
      matrix_case("12/6 the identity", {h(12, 6, 0, 7)}, kCounting, {}, matrix_is(as_floats(kIdentity))),
      matrix_case("12/7 a product", {h(12, 7, 7, 8), d(8)}, {}, kCounting, matrix_is(product(kCounting, kCounting))),
      matrix_case("12/8 the rigid inverse", {h(12, 8, 7, 8)}, {}, kTurned, matrix_is(inverse)),
      matrix_case("12/9 the transpose", {h(12, 9, 7, 8)}, {}, kCounting, matrix_is(transposed)),
      [&] {
        // No single elements are expected here; the check is that the rows form an orthonormal
        // frame.
        Case c = matrix_case("12/10 a frame from a direction", {h(12, 10, 7, 3), 0}, {}, {}, {}, floats({0.6f, 0, 0.8f}));
        c.more = orthonormal;
        return c;
      }(),
      [&] {
        // 12/11 replaces the old rotation rather than adding to it: 90 degrees about axis 2 gives
        // a first element of cos 90 = 0 even though the matrix was already turned. The
        // translation's 10 and 30 must survive.
        Case c = matrix_case("12/11 a rotation, the translation kept", {h(12, 11, 7, 3), 2}, kTurned, {},
                             {eqf(static_cast<Slot>(kM0 + 12), 10), eqf(static_cast<Slot>(kM0 + 14), 30),
                              near_value(kM0, 0, 1e-6), near_value(static_cast<Slot>(kM0 + 10), 1, 1e-6)},
                             floats({90}));
        c.more = orthonormal;
        return c;
      }(),
      [&] {
        // 12/12 adds to the rotation already there: a quarter turn on top of kTurned's quarter
        // makes a half turn, so elements 0 and 5 become -1, where 12/11 would leave 0.
        Case c = matrix_case("12/12 turned by a further quarter", {h(12, 12, 7, 3), 2}, kTurned, {},
                             {near_value(kM0, -1, 1e-6), near_value(static_cast<Slot>(kM0 + 5), -1, 1e-6)},
                             floats({90}));
        c.more = orthonormal;
        return c;
      }(),
      matrix_case("12/13 orthonormalises", {h(12, 13, 0, 7)}, floats({2, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
                  {}, matrix_is({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})),
      [&] {
        Case c = matrix_case("12/14 a frame from a direction and an axis", {h(12, 14, 7, 3), 1, 0}, {}, {}, {},
                             floats({0.6f, 0, 0.8f}));
        c.more = orthonormal;
        return c;
      }(),
      matrix_case("12/15 mirrors column 1", {h(12, 15, 0, 7), 1}, kCounting, {}, matrix_is(mirrored)),
      matrix_case("12/15 column 3 stops the instance", {h(12, 15, 0, 7), 3}, kCounting, {},
                  {eq(kFlags, 0x400008u | kFaulted)}),
      matrix_case("12/16 flattens the translation's y", {h(12, 16, 0, 7)}, kCounting, {}, matrix_is(flat)),
      matrix_case("12/20 skips two operands", {h(12, 20, 7, 3)}, kCounting, {}, matrix_is(as_floats(kCounting))),
      matrix_case("12/32 scales rows 0-2", {h(12, 32, 7, 8), d(3)}, {}, kCounting, matrix_is(scaled),
                  floats({2, 3, 4})),
      matrix_case("12/34 faces the eye with the world up", {h(12, 34, 7, 3), 0}, {}, {}, matrix_is(facing, 1e-6),
                  floats({0, 0, 0})),
      [&] {
        Case c = matrix_case("12/33 faces the eye with the view's up", {h(12, 33, 7, 3), 0}, {}, {}, {},
                             floats({0, 0, 0}));
        // The tolerance of 0 asks for exactly 1 in the last element; the rotation itself is not
        // checked, as it depends on the view.
        c.more = [](const u32* got) {
          EXPECT_NEAR(as_float(got[kM0 + 15]), 1.0, 0) << "the unit matrix's translation row";
        };
        return c;
      }(),
      matrix_case("12/35 rows normalised and scaled", {h(12, 35, 7, 3)},
                  floats({3, 0, 0, 0, 0, 2, 0, 0, 0, 0, 5, 0, 1, 2, 3, 1}), {},
                  matrix_is({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1}), floats({2})),
      matrix_case("a null matrix does nothing", {h(12, 6, 0, 9)}, kCounting, {}, matrix_is(as_floats(kCounting))),
      fault_case("12/17 is not defined", {h(12, 17, 3, 4)}),
  };
  run_cases(cases);
}

}  // namespace
