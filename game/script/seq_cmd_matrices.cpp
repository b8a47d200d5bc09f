// Group 12, 4 x 4 matrices: operands hold a matrix's address (rows 0-2 the axes, row 3 the
// translation); products, transposes, rigid inverses, rows and axis rotations.
#include "core/base/math_rotations.h"
#include "script/seq_commands.h"
#include "sdk/vector.h"

namespace {

constexpr uint32_t kRows = 4;
constexpr uint32_t kAxes = 3;

SdkMat4* mat(const uint32_t* operand) { return reinterpret_cast<SdkMat4*>(*operand); }
// The address handed in is the vector itself, where mat follows the word stored there: a vector
// operand holds its three floats in place, a matrix operand holds a pointer.
SdkVec3* vec(uint32_t* address) { return reinterpret_cast<SdkVec3*>(address); }
// Views the first three floats of a row, so a write through it leaves the row's fourth float as it
// was.
SdkVec3* row3(SdkMat4* m, uint32_t n) { return reinterpret_cast<SdkVec3*>(&m->rows[n]); }

// A negative row word reads as a huge unsigned number, so the single comparison refuses it too.
uint32_t row_index(const SeqCmd& cmd, uint32_t n) {
  if (n >= kRows) SeqFatal(cmd.context, cmd.pc, "row outside 0-3");
  return n;
}

uint32_t* hook(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  return SeqOp1(cmd, &op);
}

uint32_t* copy(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  *mat(a) = *mat(b);
  return next;
}

uint32_t* product(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = SeqOpNext(cmd, &c, SeqOp2(cmd, &a, &b));
  // C goes in ahead of B. Matrix products do not commute, so the two must not be swapped.
  sdk_mat4_mul(mat(a), mat(c), mat(b));
  return next;
}

uint32_t* transpose(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  // Works from a copy, so that A and B may name the same matrix.
  const SdkMat4 m = *mat(b);
  const float* in = &m.rows[0].x;
  float* out = &mat(a)->rows[0].x;
  for (uint32_t i = 0; i < kRows; ++i) {
    // Output element 1 (row 0, y) comes from input element 4 (row 1, x).
    for (uint32_t j = 0; j < kRows; ++j) out[4 * i + j] = in[4 * j + i];
  }
  return next;
}

// The rotation transposed; the translation rotated back and negated.
uint32_t* rigid_inverse(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  SdkMat4 m = *mat(b);
  const SdkVec3 t = *row3(&m, 3);
  SdkMat4& out = *mat(a);
  for (uint32_t i = 0; i < kAxes; ++i) {
    out.rows[i] = {(&m.rows[0].x)[i], (&m.rows[1].x)[i], (&m.rows[2].x)[i], 0.0f};
  }
  // Holds for perpendicular unit axes. With X = (0, 1, 0), Y = (-1, 0, 0), Z = (0, 0, 1) and
  // translation (5, 0, 0) the dots are 0, -5 and 0, so the new translation is (0, 5, 0).
  out.rows[3] = {-sdk_vec3_dot(&t, row3(&m, 0)), -sdk_vec3_dot(&t, row3(&m, 1)),
                 -sdk_vec3_dot(&t, row3(&m, 2)), 1.0f};
  return next;
}

uint32_t* identity(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  sdk_mat4_identity(mat(op));
  return next;
}

uint32_t* get_row(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* word = SeqOp2(cmd, &a, &b);
  *vec(a) = *row3(mat(b), row_index(cmd, *word));
  return word + 1;
}

// X normalised, Z = X × Y normalised, Y = Z × X.
uint32_t* orthonormalize(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  SdkMat4* m = mat(op);
  SdkVec3 x, z;
  sdk_vec3_normalize(&x, row3(m, 0));
  // Row 1 must still hold the old Y here, so the rows are written after Z is known. X = (2, 0, 0)
  // and Y = (1, 1, 0) give Z = (0, 0, 1) and a new Y of (0, 1, 0). Parallel X and Y have a zero
  // cross product, which has no direction to normalise.
  sdk_vec3_cross(&z, &x, row3(m, 1));
  sdk_vec3_normalize(&z, &z);
  *row3(m, 0) = x;
  sdk_vec3_cross(row3(m, 1), &z, &x);
  *row3(m, 2) = z;
  return next;
}

uint32_t* copy_row(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* word = SeqOp2(cmd, &a, &b);
  const uint32_t n = row_index(cmd, *word);
  *row3(mat(a), n) = *row3(mat(b), n);
  return word + 1;
}

uint32_t* set_row(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* word = SeqOp2(cmd, &a, &b);
  *row3(mat(a), row_index(cmd, *word)) = *vec(b);
  return word + 1;
}

enum RotationMode : uint32_t { kSetRotation, kMultiply };

uint32_t* rotate(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* words = SeqOp2(cmd, &a, &b);
  SdkMat4* m = mat(a);
  const auto axis = static_cast<int32_t>(words[0]);
  const int32_t angle = SeqDegreesAngle(*reinterpret_cast<float*>(b));
  // The mode is the second inline word, not the row's arg, so selectors 10 and 11 behave alike.
  // Another mode leaves the matrix alone, and both words are still stepped over.
  if (words[1] == kSetRotation) {
    MtxSetAxisRotation(m, axis, angle);
  } else if (words[1] == kMultiply) {
    switch (axis) {
      case 0: MathMatRotX(m, m, angle); break;
      case 1: MathMatRotY(m, m, angle); break;
      case 2: MathMatRotZ(m, m, angle); break;
      default: break;
    }
  }
  return words + 2;
}

constexpr SeqSubRow kSubRows[] = {
    {0, 0, hook},          {1, 0, copy},      {2, 0, product},   {3, 0, transpose},
    {4, 0, rigid_inverse}, {5, 0, identity},  {6, 0, get_row},   {7, 0, orthonormalize},
    {8, 0, copy_row},      {9, 0, set_row},   {10, 0, rotate},   {11, 0, rotate},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kSubRows);

}  // namespace

extern "C" uint32_t* SeqGroupMatrices(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
