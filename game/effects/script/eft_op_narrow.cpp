// Opcodes 6 and 7: operations on signed halfwords and bytes. Results are kept to the width
// and sign-extended into r27; division follows the script machine's rules for 0.
#include "effects/common/eft_rand.h"
#include "effects/script/eft_ops.h"
#include "core/base/seq_numbers.h"

namespace {

// Runs the two-operand and three-operand instructions of opcodes 6 and 7 on values narrower than a
// cell. Each entry point hands its table to EftRunSub, and the chosen row supplies a handler
// together with the op.arg that selects the operation. The handler resolves its operands, reads
// them sign-extended, works in 32 bits, cuts the value back to T and returns the next pc.
enum Narrow : uint8_t {
  kMove, kCompare, kTest, kToFloat, kAndNot, kAdd, kSub, kMul, kDiv, kShl, kShr, kAnd, kOr, kXor, kNot, kNegate
};

template <typename T>
int32_t read(const uint32_t* a) {
  T v;
  memcpy(&v, a, sizeof v);
  return v;
}

// Only sizeof(T) bytes change, so the rest of the cell at A keeps its old contents.
template <typename T>
void write(uint32_t* a, int32_t v) {
  const auto t = static_cast<T>(v);
  memcpy(a, &t, sizeof t);
}

// The new value of A (or the compared value) before it is cut to the width.
int32_t compute(uint8_t operation, int32_t a, int32_t b) {
  // Add, subtract, multiply and negate go through unsigned so that overflow wraps instead of being
  // undefined. As halfwords, 32767 + 1 gives 32768, which the caller cuts to -32768.
  const auto ua = static_cast<uint32_t>(a);
  const auto ub = static_cast<uint32_t>(b);
  switch (operation) {
    case kMove: return b;
    case kCompare:
    case kSub: return static_cast<int32_t>(ua - ub);
    case kTest:
    case kAnd: return a & b;
    case kAndNot: return a & ~b;
    case kAdd: return static_cast<int32_t>(ua + ub);
    case kMul: return static_cast<int32_t>(ua * ub);
    case kDiv: return SeqDivide(a, b);
    // The count is taken modulo 32, so 33 shifts by 1.
    case kShl: return static_cast<int32_t>(ua << (ub & 31));
    case kShr: return a >> (ub & 31);
    case kOr: return a | b;
    case kXor: return a ^ b;
    case kNot: return ~b;
    default: return static_cast<int32_t>(0u - ub);
  }
}

template <typename T>
uint32_t* narrow(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  const int32_t vb = read<T>(b);
  // The float goes into A through EftSetFloat rather than the narrow write, while the result stays
  // the integer, so this case must return early.
  if (op.arg == kToFloat) {
    EftSetFloat(a, static_cast<float>(vb));
    EftSetResult(op, vb);
    return next;
  }
  const int32_t value = static_cast<T>(compute(op.arg, read<T>(a), vb));
  // Compare and test leave A untouched and deliver only the result.
  if (op.arg != kCompare && op.arg != kTest) write<T>(a, value);
  EftSetResult(op, value);
  return next;
}

// A, B, C: A kept inside [B, C], or a random value of [B, C).
template <typename T>
uint32_t* three(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  const int32_t va = read<T>(a), vb = read<T>(b), vc = read<T>(c);
  // The lower bound is tested first: with B = 10 and C = 5, an A of 7 becomes 10 but 12 becomes 5.
  const int32_t value = op.arg == 0 ? (va < vb ? vb : va > vc ? vc : va) : EftRandInt(vb, vc);
  write<T>(a, value);
  EftSetResult(op, static_cast<T>(value));
  return next;
}

constexpr EftSubRow kHalfRows[] = {
    {0, 0, EftSkipOperand},         {1, kMove, narrow<int16_t>},    {2, kCompare, narrow<int16_t>},
    {3, kTest, narrow<int16_t>},    {4, kToFloat, narrow<int16_t>}, {5, kAndNot, narrow<int16_t>},
    {6, kAdd, narrow<int16_t>},     {7, kSub, narrow<int16_t>},     {8, kMul, narrow<int16_t>},
    {9, kDiv, narrow<int16_t>},     {10, kShl, narrow<int16_t>},    {11, kShr, narrow<int16_t>},
    {12, kAnd, narrow<int16_t>},    {13, kOr, narrow<int16_t>},     {14, kXor, narrow<int16_t>},
    {15, kNot, narrow<int16_t>},    {16, kNegate, narrow<int16_t>}, {17, 0, three<int16_t>},
    {18, 1, three<int16_t>},        {19, kToFloat, narrow<int16_t>},
};
constexpr EftSubTable kHalfTable = EftSubTableOf(kHalfRows);

// Sub-codes are numbered separately from the halfword table: 6 is an add there but an and here.
constexpr EftSubRow kByteRows[] = {
    {0, 0, EftSkipOperand},        {1, kMove, narrow<int8_t>},   {2, kCompare, narrow<int8_t>},
    {3, kTest, narrow<int8_t>},    {4, kToFloat, narrow<int8_t>}, {5, kAndNot, narrow<int8_t>},
    {6, kAnd, narrow<int8_t>},     {7, kOr, narrow<int8_t>},     {8, kXor, narrow<int8_t>},
    {9, kNot, narrow<int8_t>},     {10, kNegate, narrow<int8_t>},
};
constexpr EftSubTable kByteTable = EftSubTableOf(kByteRows);

}  // namespace

uint32_t* EftOpHalf(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kHalfTable, instance, thread, pc);
}

uint32_t* EftOpByte(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kByteTable, instance, thread, pc);
}
