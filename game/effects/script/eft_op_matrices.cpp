// Opcode 12: matrices, each operand holding a matrix's address (rows 0-2 the axes, row 3 the
// translation): copies of matrices and rows, products, the rigid inverse, transposes, frames
// from a direction, rotations by degrees, mirrors, camera-facing frames, and matrices taken
// from and given back to the machine's matrix pool. A null matrix makes a row do nothing.
#include "core/base/math_rotations.h"
#include "core/base/math_utils.h"
#include "core/base/sys_work.h"
#include "effects/script/eft_ops.h"
#include "effects/system/effect_system.h"
#include "render3d/view/view_camera.h"

namespace {

constexpr float kDegreesToUnits = 182.04445f;

SdkMat4* matrix_at(const uint32_t* a) { return reinterpret_cast<SdkMat4*>(EftAddress(*a)); }
SdkVec3* vec(uint32_t* a) { return reinterpret_cast<SdkVec3*>(a); }
float* row(SdkMat4* m, uint32_t n) { return &m->rows[n].x; }
int32_t units(float degrees) { return static_cast<int32_t>(degrees * kDegreesToUnits); }

// Operands A and B (A's matrix and B's address) and the words after them; false, with the
// row doing nothing, when A holds no matrix.
struct Pair {
  SdkMat4* a;
  uint32_t* b;
  uint32_t* words;
};

Pair pair(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* words = EftOp2(op, &a, &b);
  return {matrix_at(a), b, words};
}

bool row_ok(const EftOp& op, uint32_t n, uint32_t rows) {
  if (n < rows) return true;
  EftScriptFault(op.instance, "matrix row outside the matrix");
  return false;
}

uint32_t* skip(const EftOp& op) { return EftSkipOperand(op); }

uint32_t* copy(const EftOp& op) {
  const Pair p = pair(op);
  if (p.a != nullptr && matrix_at(p.b) != nullptr) memmove(p.a, matrix_at(p.b), sizeof(SdkMat4));
  return p.words;
}

// Row W of A = B's three floats (rows 2 and 40).
uint32_t* vector_into_row(const EftOp& op) {
  const Pair p = pair(op);
  if (!row_ok(op, p.words[0], 4)) return nullptr;
  if (p.a != nullptr) MtxCopyRow(p.a, static_cast<int32_t>(p.words[0]), vec(p.b));
  return p.words + 1;
}

// Row W1 of A = row W2 of B (W2 = W1 for sub-code 3).
uint32_t* row_to_row(const EftOp& op) {
  const Pair p = pair(op);
  const uint32_t to = p.words[0], from = op.arg == 0 ? to : p.words[1];
  if (!row_ok(op, to, 4) || !row_ok(op, from, 4)) return nullptr;
  SdkMat4* b = matrix_at(p.b);
  if (p.a != nullptr && b != nullptr) memmove(row(p.a, to), row(b, from), 16);
  return p.words + (op.arg == 0 ? 1 : 2);
}

// The vector A = row W of B, or minus row (-1 - W) for a negative W.
uint32_t* row_into_vector(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* words = EftOp2(op, &a, &b);
  const auto w = static_cast<int32_t>(words[0]);
  const uint32_t n = static_cast<uint32_t>(w < 0 ? -1 - w : w);
  if (!row_ok(op, n, 4)) return nullptr;
  SdkMat4* m = matrix_at(b);
  if (m == nullptr) return words + 1;
  SdkVec3 v = *reinterpret_cast<const SdkVec3*>(row(m, n));
  if (w < 0) sdk_vec3_scale(&v, &v, -1.0f);
  *vec(a) = v;
  return words + 1;
}

uint32_t* identity(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  if (matrix_at(x) != nullptr) sdk_mat4_identity(matrix_at(x));
  return next;
}

uint32_t* product(const EftOp& op) {
  const Pair p = pair(op);
  uint32_t* c = nullptr;
  uint32_t* next = EftOpNext(op, &c, p.words);
  if (p.a != nullptr && matrix_at(p.b) != nullptr && matrix_at(c) != nullptr) {
    sdk_mat4_mul(p.a, matrix_at(p.b), matrix_at(c));
  }
  return next;
}

// The rigid inverse (op.arg 0: the rotation transposed, the translation turned back) or the
// whole transpose (1).
uint32_t* invert(const EftOp& op) {
  const Pair p = pair(op);
  const SdkMat4* b = matrix_at(p.b);
  if (p.a == nullptr || b == nullptr) return p.words;
  const float* m = &b->rows[0].x;
  float out[16];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out[4 * i + j] = m[4 * j + i];
  }
  if (op.arg == 0) {
    for (int j = 0; j < 3; ++j) {
      out[4 * j + 3] = 0.0f;
      out[12 + j] = -(m[12] * m[4 * j] + m[13] * m[4 * j + 1] + m[14] * m[4 * j + 2]);
    }
    out[15] = 1.0f;
  }
  memcpy(p.a, out, sizeof out);
  return p.words;
}

uint32_t* frame_from_dir(const EftOp& op) {
  const Pair p = pair(op);
  if (!EftAxisValid(op, p.words[0])) return nullptr;
  if (p.a != nullptr) MathBasisFromDir(p.a, static_cast<int32_t>(p.words[0]), vec(p.b), 0);
  return p.words + 1;
}

// Rotation about the axis word by B degrees: set into A's rotation (11) or applied to A (12).
uint32_t* rotate(const EftOp& op) {
  const Pair p = pair(op);
  if (p.a == nullptr) return p.words + 1;
  const auto axis = static_cast<int32_t>(p.words[0]);
  if (op.arg == 0) MtxSetAxisRotation(p.a, axis, units(EftFloat(p.b)));
  else MathMatRotAxis(p.a, axis, units(EftFloat(p.b)));
  return p.words + 1;
}

// Rows 0 and 1 kept in their plane: row 0 normalised, row 2 = row 0 x row 1 normalised, row
// 1 = row 2 x row 0.
uint32_t* orthonormalise(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  SdkMat4* m = matrix_at(x);
  if (m == nullptr) return next;
  SdkVec3 r0 = *reinterpret_cast<const SdkVec3*>(row(m, 0)), r1 = *reinterpret_cast<const SdkVec3*>(row(m, 1)), r2;
  VecNormalizeSafe(&r0);
  sdk_vec3_cross(&r2, &r0, &r1);
  VecNormalizeSafe(&r2);
  sdk_vec3_cross(&r1, &r2, &r0);
  MtxCopyRow(m, 0, &r0);
  MtxCopyRow(m, 1, &r1);
  MtxCopyRow(m, 2, &r2);
  return next;
}

uint32_t* frame_from_axis(const EftOp& op) {
  const Pair p = pair(op);
  if (p.a != nullptr) {
    MathBasisFromAxis(p.a, static_cast<int32_t>(p.words[1]), static_cast<int32_t>(p.words[0]), vec(p.b));
  }
  return p.words + 2;
}

// X = X x the identity with -1 at diagonal element W: column W negated.
uint32_t* mirror(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* words = EftOp1(op, &x);
  if (!row_ok(op, words[0], 3)) return nullptr;
  SdkMat4* m = matrix_at(x);
  if (m != nullptr) {
    for (uint32_t i = 0; i < 4; ++i) row(m, i)[words[0]] = -row(m, i)[words[0]];
  }
  return words + 1;
}

uint32_t* flatten(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  if (matrix_at(x) != nullptr) matrix_at(x)->rows[3].y = 0.0f;
  return next;
}

uint32_t* skip2(const EftOp& op) { return pair(op).words; }

ItemPool* matrix_pool() { return GameEffects.pools[kEftPoolScriptMatrices]; }

uint32_t* take_matrix(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  auto* m = matrix_pool() != nullptr ? static_cast<SdkMat4*>(ItemPoolGet(matrix_pool())) : nullptr;
  if (m != nullptr) sdk_mat4_identity(m);
  *x = EftWordOf(m);
  return next;
}

// Only a matrix of the pool that is taken goes back: an address outside it, between its
// items, or one already free changes nothing.
bool taken(const ItemPool* pool, const void* area) {
  const auto at = reinterpret_cast<uintptr_t>(area) - 4;
  const auto first = reinterpret_cast<uintptr_t>(pool->first);
  const uint64_t stride = ItemPoolStride(pool->item_size);
  if (at < first || at >= first + stride * pool->count || (at - first) % stride != 0) return false;
  for (const uint32_t* link = pool->free_head; link != nullptr; link = reinterpret_cast<const uint32_t*>(*link)) {
    if (reinterpret_cast<uintptr_t>(link) == at) return false;
  }
  return true;
}

uint32_t* give_back_matrix(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  SdkMat4* m = matrix_at(x);
  if (matrix_pool() != nullptr && m != nullptr && taken(matrix_pool(), m)) ItemPoolPut(matrix_pool(), m);
  return next;
}

uint32_t* scale_rows(const EftOp& op) {
  const Pair p = pair(op);
  uint32_t* c = nullptr;
  uint32_t* next = EftOpNext(op, &c, p.words);
  const SdkMat4* b = matrix_at(p.b);
  if (p.a == nullptr || b == nullptr) return next;
  SdkMat4 m = *b;
  const float* s = reinterpret_cast<const float*>(c);
  for (uint32_t i = 0; i < 3; ++i) {
    for (uint32_t j = 0; j < 4; ++j) row(&m, i)[j] *= s[i];
  }
  *p.a = m;
  return next;
}

// The frame facing the current view's eye from point B: op.arg 0 with the view's up for
// the point, 1 with the world up.
uint32_t* facing(const EftOp& op) {
  const Pair p = pair(op);
  const ViewCamera* view = ViewGetCurrent();
  if (p.a == nullptr || view == nullptr) return p.words + 1;
  SdkMat4 frame;
  memcpy(&frame, GameSysWork.unit_matrix, sizeof frame);
  SdkVec3 d, u, side;
  sdk_vec3_sub(&d, vec(p.b), &view->eye);
  sdk_vec3_normalize(&d, &d);
  if (op.arg == 1) {
    u = {0.0f, 1.0f, 0.0f};
    sdk_vec3_cross(&side, &u, &d);
    sdk_vec3_normalize(&side, &side);
    sdk_vec3_cross(&d, &u, &side);
  } else {
    ViewUpForPoint(view, vec(p.b), &u);
    sdk_vec3_cross(&side, &u, &d);
    sdk_vec3_normalize(&side, &side);
  }
  SdkVec3 neg_d, neg_s, neg_u;
  sdk_vec3_scale(&neg_d, &d, -1.0f);
  sdk_vec3_scale(&neg_s, &side, -1.0f);
  sdk_vec3_scale(&neg_u, &u, -1.0f);
  const SdkVec3* rows[3][3] = {{&neg_d, &u, &side}, {&neg_s, &neg_d, &neg_u}, {&neg_s, &u, &neg_d}};
  if (p.words[0] < 3) {
    for (int32_t i = 0; i < 3; ++i) MtxCopyRow(&frame, i, rows[p.words[0]][i]);
  }
  *p.a = frame;
  return p.words + 1;
}

uint32_t* scale_axes(const EftOp& op) {
  const Pair p = pair(op);
  if (p.a == nullptr) return p.words;
  const float scale = EftFloat(p.b);
  for (int32_t i = 0; i < 3; ++i) {
    SdkVec3 r = *reinterpret_cast<const SdkVec3*>(row(p.a, static_cast<uint32_t>(i)));
    sdk_vec3_normalize(&r, &r);
    sdk_vec3_scale(&r, &r, scale);
    MtxCopyRow(p.a, i, &r);
  }
  return p.words;
}

constexpr EftSubRow kRows[] = {
    {0, 0, skip},            {1, 0, copy},           {2, 0, vector_into_row}, {3, 0, row_to_row},
    {4, 1, row_to_row},      {5, 0, row_into_vector}, {6, 0, identity},       {7, 0, product},
    {8, 0, invert},          {9, 1, invert},         {10, 0, frame_from_dir}, {11, 0, rotate},
    {12, 1, rotate},         {13, 0, orthonormalise}, {14, 0, frame_from_axis}, {15, 0, mirror},
    {16, 0, flatten},        {20, 0, skip2},         {30, 0, take_matrix},    {31, 0, give_back_matrix},
    {32, 0, scale_rows},     {33, 0, facing},        {34, 1, facing},         {35, 0, scale_axes},
    {40, 0, vector_into_row},
};
constexpr EftSubTable kTable = EftSubTableOf(kRows);

}  // namespace

uint32_t* EftOpMatrix(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kTable, instance, thread, pc);
}
