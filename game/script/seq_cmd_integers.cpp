// Groups 4, 5 and 6, integers of 32, 8 and 16 bits: one set of rows over the operand width.
// Operations work on the sign-extended values and store the result truncated to the width;
// r21 gets the stored value sign-extended.
#include "core/base/game_rand.h"
#include "core/base/math_curves.h"
#include "script/seq_commands.h"
#include "core/base/seq_numbers.h"

namespace {

// Each entry point passes its thread and the table for its width to SeqRunSub, and the table's
// rows name handlers instantiated for that operand type. A typical handler resolves its operands
// in command order, loads them, applies one of the small value functions, stores into A, mirrors
// the stored value into the condition register and returns the address of the next command.
// Comparing and testing write only that register, while to_float and width_change leave it alone.
constexpr uint32_t kHexPrints = 0x80;      // script flag bit 7
constexpr uint32_t kDecimalPrints = 0x100;  // script flag bit 8
// 360 / 65536: a full turn is 65536 angle units, so 16384 units come out as 90 degrees.
constexpr float kAngleToDegrees = 0.005493164f;

template <typename T>
int32_t load(const uint32_t* address) {
  return *reinterpret_cast<const T*>(address);
}

// Stores the value at the width and gives it back sign-extended.
template <typename T>
int32_t store(uint32_t* address, int32_t value) {
  *reinterpret_cast<T*>(address) = static_cast<T>(value);
  // The second cast repeats the truncation, so the caller sees what memory now holds: 200 stored
  // as a byte comes back as -56.
  return static_cast<T>(value);
}

void set_condition(const SeqCmd& cmd, int32_t value) {
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(value);
}

// ---- operations on two values (wrapping as the handheld's registers do)

int32_t wrap(uint32_t value) { return static_cast<int32_t>(value); }
// Functions of one operand still take A and ignore it, so that they fit IntOp and can go through
// update as A = f(B).
int32_t op_copy(int32_t, int32_t b) { return b; }
int32_t op_not(int32_t, int32_t b) { return ~b; }
// Signed overflow is undefined, hence the unsigned subtraction; -2147483648 negates to itself.
int32_t op_negate(int32_t, int32_t b) { return wrap(0u - static_cast<uint32_t>(b)); }
int32_t op_add(int32_t a, int32_t b) { return wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
int32_t op_sub(int32_t a, int32_t b) { return wrap(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
int32_t op_mul(int32_t a, int32_t b) { return wrap(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int32_t op_div(int32_t a, int32_t b) { return SeqDivide(a, b); }
int32_t op_rem(int32_t a, int32_t b) { return SeqRemainder(a, b); }
// Only the low five bits of the count are used, since shifting by 32 or more is undefined: a count
// of 33 shifts by 1. The mask is the same for narrow types, so a byte shifted left by 8 is stored
// as 0.
int32_t op_shl(int32_t a, int32_t b) { return wrap(static_cast<uint32_t>(a) << (b & 31)); }
int32_t op_sar(int32_t a, int32_t b) { return a >> (b & 31); }
int32_t op_and(int32_t a, int32_t b) { return a & b; }
int32_t op_or(int32_t a, int32_t b) { return a | b; }
int32_t op_and_not(int32_t a, int32_t b) { return a & ~b; }
int32_t op_xor(int32_t a, int32_t b) { return a ^ b; }
int32_t op_power(int32_t a, int32_t b) { return SeqPower(a, b); }
int32_t op_rand(int32_t a, int32_t b) { return game_rand_range(a, b); }
int32_t op_to_degrees(int32_t, int32_t b) {
  return SeqTruncate(static_cast<float>(b) * kAngleToDegrees);
}
int32_t op_to_angle(int32_t, int32_t b) { return SeqDegreesAngle(static_cast<float>(b)); }

typedef int32_t (*IntOp)(int32_t, int32_t);

// A = op(A, B) or A = op(B, C) (`three`); r21 = A.
template <typename T, IntOp op>
uint32_t* update(const SeqCmd& cmd) {
  // Both loads finish before the store, so A and B may name the same register.
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  set_condition(cmd, store<T>(a, op(load<T>(a), load<T>(b))));
  return next;
}

template <typename T, IntOp op>
uint32_t* three(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr;
  // The inner call runs first and returns where the next operand begins, so A and B are decoded
  // before C.
  uint32_t* next = SeqOpNext(cmd, &c, SeqOp2(cmd, &a, &b));
  // Narrow overflow appears at the store: bytes 100 and 100 add up to 200 here, and both A and r21
  // receive -56.
  set_condition(cmd, store<T>(a, op(load<T>(b), load<T>(c))));
  return next;
}

// A = f(A, B, C, D) for the clamped and wrapped additions.
typedef int32_t (*IntOp4)(int32_t, int32_t, int32_t, int32_t);

template <typename T, IntOp4 op>
uint32_t* four(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  uint32_t* next = SeqOpNext(cmd, &d, SeqOpNext(cmd, &c, SeqOp2(cmd, &a, &b)));
  set_condition(cmd, store<T>(a, op(load<T>(a), load<T>(b), load<T>(c), load<T>(d))));
  return next;
}

// ---- the rows every width shares

template <typename T>
uint32_t* debug_print(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  const int32_t value = load<T>(op);
  const uint32_t flags = SeqHeaderOf(cmd.context)->w[kSeqScriptFlags];
  // The two flags matter only to the 32-bit group, and hexadecimal wins when both are set. A byte
  // of -1 prints as 0xffffffff(-1), because load has already widened it.
  if (sizeof(T) == 4 && (flags & kHexPrints) != 0) {
    SeqPrintf(cmd.context, "0x%x ", static_cast<uint32_t>(value));
  } else if (sizeof(T) == 4 && (flags & kDecimalPrints) != 0) {
    SeqPrintf(cmd.context, "%d ", value);
  } else {
    SeqPrintf(cmd.context, "0x%x(%d) ", static_cast<uint32_t>(value), value);
  }
  return next;
}

// The difference without overflow, so that its sign always orders A and B.
template <typename T>
uint32_t* compare(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  // Widening one side first makes the subtraction 64-bit. In 32 bits, -2147483648 minus 1 would
  // wrap to 2147483647 and make A look the larger.
  set_condition(cmd, SeqSaturate(int64_t{load<T>(a)} - load<T>(b)));
  return next;
}

template <typename T>
uint32_t* test(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  set_condition(cmd, load<T>(a) & load<T>(b));
  return next;
}

template <typename T, int32_t step>
uint32_t* increment(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  set_condition(cmd, store<T>(op, op_add(load<T>(op), step)));
  return next;
}

// A receives a full 32-bit float whatever T is, so in the byte and half groups too it needs room
// for a word. Large integers can lose low bits: 16777217 becomes 16777216.
template <typename T>
uint32_t* to_float(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  *reinterpret_cast<float*>(a) = static_cast<float>(load<T>(b));
  return next;
}

// Group 4: B's low half into A; group 5: the byte widened into A's half; group 6: the half
// widened into A's word.
template <typename T>
uint32_t* width_change(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  const int32_t value = load<T>(b);
  // Only a half-word source fills the whole of A; the other two widths write 16 bits and leave the
  // rest of the word as it was.
  if (sizeof(T) == 2) {
    *a = static_cast<uint32_t>(value);
  } else {
    *reinterpret_cast<int16_t*>(a) = static_cast<int16_t>(value);
  }
  return next;
}

// Sub 10 (arg 0) jumps on 0, sub 11 (arg 1) on any other value; group 5 takes its offsets
// as they stand.
template <typename T>
uint32_t* jump_on(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* offset = SeqOp1(cmd, &op);
  // With arg 0 and a value of 0 the two sides are equal and the jump is taken; with arg 0 and a
  // value of 5 they differ, and the return steps over the offset word.
  if ((load<T>(op) != 0) != (cmd.arg != 0)) return offset + 1;
  return sizeof(T) == 1 ? SeqCodeUnrounded(cmd, *offset) : SeqCode(cmd, *offset);
}

// Widens as sub 9 of this group does, but also sets r21, so the script can test the value without
// another command.
uint32_t* widen_half(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  const int32_t value = load<int16_t>(b);
  *a = static_cast<uint32_t>(value);
  set_condition(cmd, value);
  return next;
}

#define SEQ_SHARED_INTEGER_ROWS(T)                                            \
  {0, 0, debug_print<T>}, {1, 0, update<T, op_copy>}, {2, 0, compare<T>},     \
      {3, 0, test<T>}, {4, 0, update<T, op_not>}, {5, 0, update<T, op_negate>}, \
      {6, 0, increment<T, 1>}, {7, 0, increment<T, -1>}, {8, 0, to_float<T>},   \
      {9, 0, width_change<T>}, {10, 0, jump_on<T>}, {11, 1, jump_on<T>},        \
      {12, 0, three<T, op_add>}, {13, 0, three<T, op_sub>},                     \
      {14, 0, three<T, op_mul>}, {15, 0, three<T, op_div>},                     \
      {16, 0, three<T, op_rem>}, {17, 0, three<T, op_shl>},                     \
      {18, 0, three<T, op_sar>}

// Groups 5 and 6 number the bit operations and the rest from 19, group 4 from 20.
#define SEQ_BIT_INTEGER_ROWS(T, first)                                                      \
  {first, 0, update<T, op_and>}, {first + 1, 0, three<T, op_and>},                          \
      {first + 2, 0, update<T, op_or>}, {first + 3, 0, three<T, op_or>},                    \
      {first + 4, 0, update<T, op_and_not>}, {first + 5, 0, three<T, op_and_not>},          \
      {first + 6, 0, update<T, op_xor>}, {first + 7, 0, three<T, op_xor>},                  \
      {first + 8, 0, three<T, op_rand>}, {first + 9, 0, four<T, MathClampAddInt>},          \
      {first + 10, 0, four<T, MathWrapAddInt>}

// Power takes number 19 in this group alone, which pushes the bit rows to 20-30 and puts the angle
// conversions at 31 and 32.
constexpr SeqSubRow kRows32[] = {
    SEQ_SHARED_INTEGER_ROWS(int32_t),
    {19, 0, three<int32_t, op_power>},
    SEQ_BIT_INTEGER_ROWS(int32_t, 20),
    {31, 0, update<int32_t, op_to_degrees>},
    {32, 0, update<int32_t, op_to_angle>},
};
constexpr SeqSubRow kRows8[] = {
    SEQ_SHARED_INTEGER_ROWS(int8_t),
    SEQ_BIT_INTEGER_ROWS(int8_t, 19),
};
constexpr SeqSubRow kRows16[] = {
    SEQ_SHARED_INTEGER_ROWS(int16_t),
    SEQ_BIT_INTEGER_ROWS(int16_t, 19),
    {30, 0, widen_half},
};
constexpr SeqSubTable kTable32 = SeqSubTableOf(kRows32);
constexpr SeqSubTable kTable8 = SeqSubTableOf(kRows8);
constexpr SeqSubTable kTable16 = SeqSubTableOf(kRows16);

}  // namespace

extern "C" {

uint32_t* SeqGroupInt32(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable32, context, thread, pc);
}

uint32_t* SeqGroupInt8(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable8, context, thread, pc);
}

uint32_t* SeqGroupInt16(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable16, context, thread, pc);
}

}  // extern "C"
