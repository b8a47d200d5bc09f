// Group 11, 3-component vectors: (x, y, z) floats at an operand's address, through the
// vector library and the game's vector helpers.
#include "core/base/math_tables.h"
#include "core/base/math_utils.h"
#include "script/seq_commands.h"
#include "sdk/string.h"
#include "sdk/vector.h"

namespace {

// Single-precision machine epsilon; component only divides by an operand above it.
constexpr float kEpsilon = 1.1920929e-07f;
constexpr uint32_t kComponents = 4;  // x, y, z and the word behind them

// The operand's own storage is the vector: three floats from this address on. SeqVec differs, as
// it follows the address held in the word.
SdkVec3* vec(uint32_t* address) { return reinterpret_cast<SdkVec3*>(address); }
float& as_float(uint32_t* address) { return *reinterpret_cast<float*>(address); }

// Has no effect on its operand, but still fetches it so that the returned pc lies behind it.
uint32_t* hook(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  return SeqOp1(cmd, &op);
}

// ---- A = f(B) and A = f(B, C)

void copy(SdkVec3* a, uint32_t* b) { *a = *vec(b); }
void negate(SdkVec3* a, uint32_t* b) { sdk_vec3_scale(a, vec(b), -1.0f); }
void normalize(SdkVec3* a, uint32_t* b) { sdk_vec3_normalize(a, vec(b)); }
// The scalar results here, in length, distance and dot write A's first float only; the two words
// behind it keep their values.
void length_sq(SdkVec3* a, uint32_t* b) { a->x = VecLengthSq(vec(b)); }
void length(SdkVec3* a, uint32_t* b) { a->x = sdk_vec3_length(vec(b)); }

void add(SdkVec3* a, uint32_t* b, uint32_t* c) { sdk_vec3_add(a, vec(b), vec(c)); }
void subtract(SdkVec3* a, uint32_t* b, uint32_t* c) { sdk_vec3_sub(a, vec(b), vec(c)); }
// B and C are copied before A is written, so A may share storage with either: A = B = (1, 2, 3)
// with C = (2, 2, 2) gives (2, 4, 6).
void multiply(SdkVec3* a, uint32_t* b, uint32_t* c) {
  const SdkVec3 x = *vec(b), y = *vec(c);
  *a = {x.x * y.x, x.y * y.y, x.z * y.z};
}
// Works component by component, with the same copies as multiply: (6, 8, 9) by (2, 4, 3) gives (3,
// 2, 3).
void divide(SdkVec3* a, uint32_t* b, uint32_t* c) {
  const SdkVec3 x = *vec(b), y = *vec(c);
  *a = {x.x / y.x, x.y / y.y, x.z / y.z};
}
void scale(SdkVec3* a, uint32_t* b, uint32_t* c) { sdk_vec3_scale(a, vec(b), as_float(c)); }
void distance(SdkVec3* a, uint32_t* b, uint32_t* c) { a->x = VecDistance(vec(b), vec(c)); }
void cross(SdkVec3* a, uint32_t* b, uint32_t* c) { sdk_vec3_cross(a, vec(b), vec(c)); }
void dot(SdkVec3* a, uint32_t* b, uint32_t* c) { a->x = sdk_vec3_dot(vec(b), vec(c)); }
// B holds the matrix's address.
void transform(SdkVec3* a, uint32_t* b, uint32_t* c) {
  MtxTransformPoint(a, reinterpret_cast<const SdkMat4*>(*b), vec(c));
}

// Source operands stay raw word pointers, so each operation picks its own reading: a vector, a
// float or an address.
typedef void (*VecOp1)(SdkVec3*, uint32_t*);
typedef void (*VecOp2)(SdkVec3*, uint32_t*, uint32_t*);

// The operation is a template argument, which gives each one its own function of the type a row
// needs.
template <VecOp1 op>
uint32_t* unary(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  op(vec(a), b);
  return next;
}

template <VecOp2 op>
uint32_t* binary(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  // The inner call runs first and returns the place behind A and B, where C is then read.
  uint32_t* next = SeqOpNext(cmd, &c, SeqOp2(cmd, &a, &b));
  op(vec(a), b, c);
  return next;
}

// ---- four operands

void lerp(SdkVec3* a, uint32_t* b, uint32_t* c, uint32_t* d) {
  VecLerpToFrom(a, vec(b), vec(c), as_float(d));
}
// D × (cos c cos b, sin b, sin c cos b) for b = B and c = C degrees.
void direction(SdkVec3* a, uint32_t* b, uint32_t* c, uint32_t* d) {
  // C is passed before B: it turns the vector in the x-z plane, while B raises it along y. B = 0,
  // C = 90 and D = 2 give about (0, 0, 2).
  MathDirFromAnglesScaled(a, SeqDegreesAngle(as_float(c)), SeqDegreesAngle(as_float(b)),
                          as_float(d));
}

typedef void (*VecOp3)(SdkVec3*, uint32_t*, uint32_t*, uint32_t*);

template <VecOp3 op>
uint32_t* ternary(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  // Reads from the inside out: A and B, then C, then D, each starting where the last one ended.
  uint32_t* next = SeqOpNext(cmd, &d, SeqOpNext(cmd, &c, SeqOp2(cmd, &a, &b)));
  op(vec(a), b, c, d);
  return next;
}

// w = 0: three inline floats; otherwise three float operands behind w.
uint32_t* set(const SeqCmd& cmd) {
  uint32_t* a = nullptr;
  uint32_t* w = SeqOp1(cmd, &a);
  if (*w == 0) {
    *vec(a) = *vec(w + 1);
    // Skips w and its three floats: with w at word 10 the floats are words 11 to 13, and the
    // program goes on at 14.
    return w + 4;
  }
  // All three floats are read before A is written, so the operands may be A's own components, in
  // any order.
  uint32_t *x = nullptr, *y = nullptr, *z = nullptr;
  uint32_t* next = SeqOpNext(cmd, &z, SeqOpNext(cmd, &y, SeqOpNext(cmd, &x, w + 1)));
  *vec(a) = {as_float(x), as_float(y), as_float(z)};
  return next;
}

// These values are the operation word stored in programs, so their order must not change.
enum ComponentOp : uint32_t { kRead, kSet, kAdd, kSubtract, kMultiply, kDivide };

// Two inline words follow A and B: the component's index, then the operation. Whatever the
// operation, the component's final value also goes to the result register.
uint32_t* component(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* words = SeqOp2(cmd, &a, &b);
  const uint32_t k = words[0];
  // Must come before a + k is formed; k is unsigned, so a negative index fails here too.
  if (k >= kComponents) SeqFatal(cmd.context, cmd.pc, "component outside 0-3");
  float& value = as_float(a + k);
  const float operand = as_float(b);
  switch (words[1]) {
    case kSet: value = operand; break;
    case kAdd: value += operand; break;
    case kSubtract: value -= operand; break;
    case kMultiply: value *= operand; break;
    case kDivide:
      // Otherwise the component keeps its value, as with a zero operand.
      if (operand > kEpsilon) value /= operand;
      break;
    // kRead lands here, as does an unknown operation: the component is only reported.
    default: break;
  }
  // The float's bits, read as the float it is.
  memcpy(&cmd.thread->r[kSeqResult], &value, sizeof value);
  return words + 2;
}

// The first number is the sub-command and the lookup goes by it, so the order of rows is free. The
// second is the row's arg, which no function here reads.
constexpr SeqSubRow kRows[] = {
    {0, 0, hook},
    {1, 0, unary<copy>},
    {2, 0, binary<add>},
    {3, 0, binary<subtract>},
    {4, 0, binary<multiply>},
    {5, 0, binary<divide>},
    {6, 0, binary<scale>},
    {7, 0, unary<negate>},
    {8, 0, set},
    {9, 0, unary<normalize>},
    {10, 0, unary<length_sq>},
    {11, 0, unary<length>},
    {12, 0, binary<distance>},
    {13, 0, binary<cross>},
    {14, 0, binary<dot>},
    {15, 0, ternary<lerp>},
    {16, 0, binary<transform>},
    {17, 0, ternary<direction>},
    {18, 0, component},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupVectors(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
