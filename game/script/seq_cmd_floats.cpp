// Group 8, floats: arithmetic, the tolerant compare, curves, random floats, roots, the sine
// table by degrees, arc tangents in angle units and conversions.
#include "core/base/game_rand.h"
#include "core/base/math_curves.h"
#include "core/base/math_tables.h"
#include "script/seq_commands.h"
#include "core/base/seq_numbers.h"
#include "sdk/math.h"

namespace {

// Computes on floats held as raw bits in script words. The table binds each sub number to a
// handler, and the templates unary, binary and four fetch the operands, call a small function and
// store its result in A. Results therefore travel through operand A, while compare and truncate
// also set the thread's condition register. Angles come in three forms, degrees, radians and
// 16-bit units, so each function's input unit matters.
constexpr float kEpsilon = 1.1920929e-07f;
constexpr float kQuarterTurn = 1.5707964f;  // the arc cosine of 0
constexpr float kDegreesToRadians = 0.017453292f;
// 360 / 65536, the degrees in one 16-bit angle unit.
constexpr float kAngleToDegrees = 0.005493164f;

// Reinterprets the word's bits without converting them. It returns a reference, so the same helper
// reads B and writes A.
float& as_float(uint32_t* address) { return *reinterpret_cast<float*>(address); }

uint32_t* print(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  SeqPrintf(cmd.context, "%4.2f ", static_cast<double>(as_float(op)));
  return next;
}

uint32_t* compare(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  const float x = as_float(a), y = as_float(b);
  // Gives 1 if A is greater, all bits set (-1 when signed) if B is, and 0 within the tolerance.
  // The tolerance is absolute: 1.0 and the next float above it compare equal, but neighbours near
  // 1000 lie further apart and do not. A NaN fails both tests and gives 0.
  cmd.thread->r[kSeqCondition] = x - y > kEpsilon ? 1u : y - x > kEpsilon ? ~0u : 0u;
  return next;
}

// ---- A = f(B) and A = f(B, C)

float copy(float b) { return b; }
float negate(float b) { return -b; }
// A negative input gives NaN.
float root(float b) { return sqrtf(b); }
float sine(float b) { return MathSin16(SeqDegreesAngle(b)); }
float cosine(float b) { return MathCos16(SeqDegreesAngle(b)); }
float absolute(float b) { return fabsf(b); }
float to_radians(float b) { return b * kDegreesToRadians; }
// Expects angle units, not radians, so it does not undo to_radians. An input of 16384 gives 90.
float to_degrees(float b) { return b * kAngleToDegrees; }
float add(float b, float c) { return b + c; }
float subtract(float b, float c) { return b - c; }
float multiply(float b, float c) { return b * c; }
float divide(float b, float c) { return b / c; }
float random_between(float b, float c) { return game_rand_float(b, c); }
// The result is in 16-bit angle units stored as a float, which to_degrees can turn into degrees.
float arc_tangent(float b, float c) { return static_cast<float>(MathAtan2Angle16(b, c)); }

typedef float (*FloatOp1)(float);
typedef float (*FloatOp2)(float, float);

// B is read before A is written, so both operands may name the same word.
template <FloatOp1 op>
uint32_t* unary(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  as_float(a) = op(as_float(b));
  return next;
}

// B and C are both read before the store, which allows forms such as A = A + C.
template <FloatOp2 op>
uint32_t* binary(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  uint32_t* next = SeqOpNext(cmd, &c, SeqOp2(cmd, &a, &b));
  as_float(a) = op(as_float(b), as_float(c));
  return next;
}

// ---- four operands

float lerp(float, float b, float c, float d) { return MathLerpFloat(b, c, d); }
// Adds to the old value of A; lerp, by contrast, ignores it.
float clamp_add(float a, float b, float c, float d) { return MathClampAddFloat(a, b, c, d); }
// Wraps into the range above c up to and including d. With c = 0 and d = 360, 350 + 20 gives 10
// and 10 - 20 gives 350, while 350 + 10 falls to 0 and is then raised to 360. One range is added
// or taken away, so a step must be shorter than d - c.
float wrap_add(float a, float b, float c, float d) {
  a += b;
  if (a >= d) a -= d - c;
  if (a <= c) a += d - c;
  return a;
}

typedef float (*FloatOp4)(float, float, float, float);

template <FloatOp4 op>
uint32_t* four(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* next = SeqOpNext(cmd, &d, SeqOpNext(cmd, &c, SeqOp2(cmd, &a, &b)));
  as_float(a) = op(as_float(a), as_float(b), as_float(c), as_float(d));
  return next;
}

// Three inline floats follow B: numerator, denominator and offset. With B = 50 and the words 2, 4
// and 10, A becomes 10 + 50 * 0.5 = 35. The denominator must not be 0 if the result is to be
// finite.
uint32_t* scale_offset(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* w = SeqOp2(cmd, &a, &b);
  as_float(a) = as_float(w + 2) + as_float(b) * (as_float(w) / as_float(w + 1));
  return w + 3;
}

// B's word read as an integer: 0 gives the arc cosine of 0.0, any other 0.0.
uint32_t* arc_cosine(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  as_float(a) = *b == 0 ? kQuarterTurn : 0.0f;
  return next;
}

// Leaves an integer in A's word, so later commands must no longer read A as a float.
uint32_t* truncate(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  *a = static_cast<uint32_t>(SeqTruncate(as_float(b)));
  // Copies the integer to the condition register, so the script can test it without a separate
  // compare.
  cmd.thread->r[kSeqCondition] = *a;
  return next;
}

// Templates are instantiated here, one handler for each operation; a new function needs just its
// definition and a row.
constexpr SeqSubRow kRows[] = {
    {0, 0, print},
    {1, 0, unary<copy>},
    {2, 0, compare},
    {3, 0, binary<add>},
    {4, 0, binary<subtract>},
    {5, 0, binary<multiply>},
    {6, 0, binary<divide>},
    {7, 0, unary<negate>},
    {8, 0, four<lerp>},
    {9, 0, four<clamp_add>},
    {10, 0, four<wrap_add>},
    {11, 0, binary<random_between>},
    {12, 0, scale_offset},
    {13, 0, unary<root>},
    {14, 0, unary<sine>},
    {15, 0, unary<cosine>},
    {16, 0, arc_cosine},
    {17, 0, binary<arc_tangent>},
    {18, 0, truncate},
    {19, 0, unary<absolute>},
    {20, 0, unary<to_radians>},
    {21, 0, unary<to_degrees>},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupFloats(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
