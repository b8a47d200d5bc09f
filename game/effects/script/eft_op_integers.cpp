// Opcodes 4 and 5: 32-bit integer moves, compares, unary operations and three-operand
// arithmetic; opcode 9: moves, addresses and labels. Sums, differences, products and shifts
// wrap; division follows the script machine's rules for 0 and the one overflowing quotient.
#include "core/base/math_curves.h"
#include "effects/common/eft_rand.h"
#include "effects/script/eft_ops.h"
#include "core/base/seq_numbers.h"

namespace {

// Runs integer, arithmetic and move instructions through three tables whose rows pair a sub-code
// with an argument and a handler, so one handler can serve several sub-codes. A handler decodes
// its operands with the EftOp helpers, which fill pointers to the operand words and return the
// code position after them, then returns where the script goes on. The result recorded by
// EftSetResult is separate from operand A, so compares and tests leave A untouched.
uint32_t* skip(const EftOp& op) {
  uint32_t* x = nullptr;
  return EftOp1(op, &x);
}

// Opcode 4's two-operand rows, the row's argument naming the operation.
enum Unary : uint8_t { kMove, kCompare, kTest, kNot, kNegate, kToFloat, kToHalf };

uint32_t* unary(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  // B is read before A is written, so both operands may name the same word.
  const uint32_t v = *b;
  switch (op.arg) {
    case kMove: *a = v; EftSetResult(op, static_cast<int32_t>(v)); break;
    // The wrapped difference is the result: A = 3 and B = 5 give -2.
    case kCompare: EftSetResult(op, static_cast<int32_t>(*a - v)); break;
    case kTest: EftSetResult(op, static_cast<int32_t>(*a & v)); break;
    case kNot: *a = ~v; EftSetResult(op, static_cast<int32_t>(*a)); break;
    case kNegate: *a = 0u - v; EftSetResult(op, static_cast<int32_t>(*a)); break;
    // A receives float bits while the result stays the integer: for 7, A holds 7.0f and the result
    // is 7.
    case kToFloat: EftSetFloat(a, static_cast<float>(static_cast<int32_t>(v))); EftSetResult(op, static_cast<int32_t>(v)); break;
    default: {
      const auto half = static_cast<uint16_t>(v);
      // Just two bytes of A change and its other two survive, yet the result is the full word: B =
      // 0x12345678 stores 0x5678.
      memcpy(a, &half, sizeof half);
      EftSetResult(op, static_cast<int32_t>(v));
      break;
    }
  }
  return next;
}

// Adding 0xFFFFFFFF wraps to minus one, so argument 1 counts down: 0 becomes 0xFFFFFFFF and the
// result is -1.
uint32_t* step_by(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  *x += op.arg == 0 ? 1u : 0xFFFFFFFFu;
  EftSetResult(op, static_cast<int32_t>(*x));
  return next;
}

uint32_t* jump_on_zero(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* label = EftOp1(op, &x);
  // Argument 0 jumps on zero, 1 on non-zero: X = 5 with argument 1 compares false with false and
  // jumps.
  return EftJumpIf(op, (*x == 0) == (op.arg == 0), label);
}

constexpr EftSubRow kIntegerRows[] = {
    {0, 0, skip},          {1, kMove, unary},   {2, kCompare, unary}, {3, kTest, unary},
    {4, kNot, unary},      {5, kNegate, unary}, {6, 0, step_by},      {7, 1, step_by},
    {8, kToFloat, unary},  {9, kToHalf, unary}, {10, 0, jump_on_zero}, {11, 1, jump_on_zero},
};
constexpr EftSubTable kIntegerTable = EftSubTableOf(kIntegerRows);

int32_t binary(uint32_t operation, uint32_t b, uint32_t c) {
  const auto sb = static_cast<int32_t>(b);
  const auto sc = static_cast<int32_t>(c);
  switch (operation) {
    case 0: return static_cast<int32_t>(b + c);
    case 1: return static_cast<int32_t>(b - c);
    case 2: return static_cast<int32_t>(b * c);
    case 3: return SeqDivide(sb, sc);
    case 4: return SeqRemainder(sb, sc);
    // Masking the count to 0-31 keeps the shift defined in C++: a count of 33 shifts by 1.
    case 5: return static_cast<int32_t>(b << (c & 31));
    case 6: return sb >> (c & 31);
    case 7: return static_cast<int32_t>(b & c);
    case 8: return static_cast<int32_t>(b | c);
    case 9: return static_cast<int32_t>(b & ~c);
    case 10: return static_cast<int32_t>(b ^ c);
    default: return EftRandInt(sb, sc);
  }
}

uint32_t* three(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  const int32_t value = binary(op.arg, *b, *c);
  EftSetInt(a, value);
  EftSetResult(op, value);
  return next;
}

uint32_t* clamp_add(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* lo = nullptr;
  uint32_t* hi = nullptr;
  uint32_t* next = EftOpNext(op, &hi, EftOp3(op, &a, &b, &lo));
  int32_t value = EftInt(a);
  const int clamped = MathClampAddIntRef(&value, EftInt(b), EftInt(lo), EftInt(hi));
  EftSetInt(a, value);
  // A gets the value the helper wrote through its pointer; the result is the helper's return value
  // instead.
  EftSetResults(op, clamped);
  return next;
}

// Byte 0 lands lowest: 0x11, 0x22, 0x33, 0x44 pack to 0x44332211. The words are not masked, so
// each must lie in 0-255 to stay within its own byte. No result is set.
uint32_t* pack_bytes(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* byte[4] = {};
  uint32_t* at = EftOp2(op, &a, &byte[0]);
  for (int i = 1; i < 4; ++i) at = EftOpNext(op, &byte[i], at);
  *a = *byte[0] | (*byte[1] << 8) | (*byte[2] << 16) | (*byte[3] << 24);
  return at;
}

constexpr EftSubRow kArithmeticRows[] = {
    {0, 0, three},  {1, 1, three},   {2, 2, three},  {3, 3, three},      {4, 4, three},
    {5, 5, three},  {6, 6, three},   {7, 7, three},  {8, 8, three},      {9, 9, three},
    {10, 10, three}, {11, 11, three}, {12, 0, clamp_add}, {13, 0, pack_bytes},
};
constexpr EftSubTable kArithmeticTable = EftSubTableOf(kArithmeticRows);

uint32_t* move_word(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  *a = *b;
  EftSetResult(op, EftInt(b));
  return next;
}

// A receives the word form of B's address, not B's value; opcode 12 turns such words back into
// pointers with EftAddress.
uint32_t* address_of(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  *a = EftWordOf(b);
  return next;
}

uint32_t* label_into(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* label = EftOp1(op, &x);
  *x = EftWordOf(EftLabel(op.instance, label));
  return label + 1;
}

constexpr EftSubRow kMoveRows[] = {
    {0, 0, skip}, {1, 0, move_word}, {2, 0, address_of}, {3, 0, label_into}, {4, 0, jump_on_zero},
};
constexpr EftSubTable kMoveTable = EftSubTableOf(kMoveRows);

}  // namespace

uint32_t* EftOpInteger(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kIntegerTable, instance, thread, pc);
}

uint32_t* EftOpArithmetic(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kArithmeticTable, instance, thread, pc);
}

uint32_t* EftOpMove(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kMoveTable, instance, thread, pc);
}

// Opcodes 6-8 skip their operand as 4 does.
uint32_t* EftSkipOperand(const EftOp& op) { return skip(op); }
