// Opcode 8: float moves, compares, arithmetic, clamps and wraps, random values, angles
// through the game's tables, and conversions. Arithmetic is single precision in the order
// the operations name; division and square roots follow IEEE.
#include "core/base/math_curves.h"
#include "core/base/math_tables.h"
#include "effects/common/eft_rand.h"
#include "effects/script/eft_ops.h"
#include "core/base/seq_numbers.h"
#include "sdk/math.h"

namespace {

// Differences up to this size compare as equal.
constexpr float kTolerance = 0.0001f;
// 65536 / 360: a full turn is 65536 angle units.
constexpr float kDegreesToUnits = 182.04445f;
// 2 pi / 65536, the way back from angle units to radians.
constexpr float kUnitsToRadians = 0.0000958738f;

// Two-operand rows: A from B.
enum Unary : uint8_t {
  // These values reach unary_value as op.arg from the rows below; kSquareRoot has no case of its
  // own and is served by the default.
  kMove, kNegate, kSine, kCosine, kTruncate, kToRadians, kAbs, kUnitsToDegrees, kArcsine, kToDegrees, kSquareRoot
};

// Toward zero; values of 2^23 and more are whole already, NaN stays NaN, the sign is kept.
float truncate(float b) {
  // Written as a negated "less than" so that NaN, which fails every comparison, also returns here
  // and never reaches the integer cast. The bound keeps the cast in range as well.
  if (!(fabsf(b) < 8388608.0f)) return b;
  const float whole = static_cast<float>(static_cast<int32_t>(b));
  // The integer cast loses the sign of small negatives: -0.5 becomes 0, and this turns it back
  // into -0.
  return b < 0.0f ? -fabsf(whole) : whole;
}

// Rounds 16-bit angle units to the nearest quarter, giving 16384 steps a turn: 90 degrees is 16384
// units, so index 4096. That is also the quarter turn added for the cosine. The index is not
// wrapped here; 720 degrees gives 32768.
int32_t sine_index(float degrees) { return (SeqTruncate(degrees * kDegreesToUnits) + 2) >> 2; }

// The arcsine table read at (trunc(B x 182.04445) + 1) x 8192, clamped to the table.
float arcsine(float b) {
  // Taken in 64 bits, since from 2^18 units on the product would leave the 32-bit range before the
  // clamp could act.
  const int64_t index = (int64_t{SeqTruncate(b * kDegreesToUnits)} + 1) * 8192;
  const int64_t clamped = index < 0 ? 0 : index >= kAcosEntries ? kAcosEntries - 1 : index;
  return static_cast<float>(MathAcosEntry(static_cast<int32_t>(clamped)));
}

float unary_value(uint8_t operation, float b) {
  switch (operation) {
    case kMove: return b;
    case kNegate: return -b;
    case kSine: return MathSineEntry(sine_index(b));
    case kCosine: return MathSineEntry(sine_index(b) + 4096);
    case kTruncate: return truncate(b);
    case kToRadians: return b * 0.017453292f;
    case kAbs: return fabsf(b);
    case kUnitsToDegrees: return b * 0.005493164f;
    case kArcsine: return arcsine(b);
    case kToDegrees: return b * 57.295776f;
    default: return sqrtf(b);
  }
}

uint32_t* unary(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  // B is read before A is written, so both may name the same cell.
  const float vb = EftFloat(b);
  EftSetFloat(a, unary_value(op.arg, vb));
  // A move also leaves the whole part in the result register for a following jump; 0.5 counts as 0
  // there.
  if (op.arg == kMove) EftSetResult(op, SeqTruncate(vb));
  return next;
}

uint32_t* compare(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const float va = EftFloat(a), vb = EftFloat(b);
  // Gives 1, -1 or 0 for the jumps on the result register. 1.00005 against 1 gives 0, and so does
  // a NaN on either side, as both tests fail.
  EftSetResult(op, va - vb > kTolerance ? 1 : vb - va > kTolerance ? -1 : 0);
  return next;
}

// Three-operand rows: A from B and C.
enum Binary : uint8_t { kAdd, kSub, kMul, kDiv, kRandom, kAngle, kRandomSigned };

// Division has no guard: a zero C gives an infinity or NaN, which is stored in A like any other
// value.
float binary_value(uint8_t operation, float b, float c) {
  switch (operation) {
    case kAdd: return b + c;
    case kSub: return b - c;
    case kMul: return b * c;
    case kDiv: return b / c;
    case kRandom: return effect_rand(b, c);
    case kAngle: return static_cast<float>(MathAtan2Angle16(b, c)) * kUnitsToRadians;
    default: {
      // The size is drawn before the sign; swapping the two changes what a given random sequence
      // produces.
      const float v = effect_rand(b, c);
      return EftRandInt(0, 2) != 0 ? -v : v;
    }
  }
}

uint32_t* binary(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  EftSetFloat(a, binary_value(op.arg, EftFloat(b), EftFloat(c)));
  return next;
}

// Four operands A, B, C, D.
enum Four : uint8_t { kClampAdd, kLerp, kWrapAdd };

// A is an input as well as the output for the clamp and the wrap; the blend ignores its old value.
uint32_t* four(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* d = nullptr;
  uint32_t* next = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  const float vb = EftFloat(b), vc = EftFloat(c), vd = EftFloat(d);
  float va = EftFloat(a);
  switch (op.arg) {
    // The call changes va in place, and its return value goes to the result registers, so a script
    // can see how the add ended.
    case kClampAdd: EftSetResults(op, MathClampAddFloatRef(&va, vb, vc, vd)); break;
    // D = 0 gives B and D = 1 gives C: from 10 to 20 at 0.25 it is 10 - 0.25 x -10 = 12.5. D is
    // not clamped, so values outside 0 to 1 run past the ends.
    case kLerp: va = vb - vd * (vb - vc); break;
    default: va = MathWrapAddFloat(va, vb, vc, vd); break;
  }
  EftSetFloat(a, va);
  return next;
}

// A = R + B x (P / Q) with three float words after the operands.
uint32_t* scale_offset(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* words = EftOp2(op, &a, &b);
  // The quotient is formed first, and regrouping would change the rounding. P = 1, Q = 4, R = 10
  // and B = 8 give 12.
  EftSetFloat(a, EftFloat(words + 2) + EftFloat(b) * (EftFloat(words) / EftFloat(words + 1)));
  return words + 3;
}

uint32_t* swap(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  // Swapped as raw words, so any bit pattern survives unchanged.
  const uint32_t t = *a;
  *a = *b;
  *b = t;
  return next;
}

// Unary, Binary and Four all count from 0, so kMove, kAdd and kClampAdd are the same number. A
// row's argument must come from the enum its handler reads; a mismatch compiles and runs another
// operation.
constexpr EftSubRow kRows[] = {
    {0, 0, EftSkipOperand},       {1, kMove, unary},        {2, 0, compare},
    {3, kAdd, binary},            {4, kSub, binary},        {5, kMul, binary},
    {6, kDiv, binary},            {7, kNegate, unary},      {8, kClampAdd, four},
    {9, kRandom, binary},         {10, 0, scale_offset},    {11, kAngle, binary},
    {12, kSine, unary},           {13, kCosine, unary},     {14, kTruncate, unary},
    {15, kToRadians, unary},      {16, kAbs, unary},        {17, kUnitsToDegrees, unary},
    {18, kArcsine, unary},        {19, kToDegrees, unary},  {20, kLerp, four},
    {21, kWrapAdd, four},         {22, kRandomSigned, binary}, {23, 0, swap},
    {24, kSquareRoot, unary},
};
constexpr EftSubTable kTable = EftSubTableOf(kRows);

}  // namespace

uint32_t* EftOpFloat(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kTable, instance, thread, pc);
}
