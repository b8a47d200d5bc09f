// Group 9, addresses and operand-driven flow: address arithmetic, operand and program
// addresses, tables in the program file, and jumps, calls and thread starts to offsets held
// in operands.
#include "script/seq_commands.h"

namespace {

uint32_t* print(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  SeqPrintf(cmd.context, "0x%08x ", *op);
  return next;
}

// ---- A = f(A, B) with r21 = A; the row's arg says which

enum Update : uint8_t { kCopy, kAdd, kSubtract, kLoad };

// All four forms end alike: the new value of A is also left in the condition register, so a
// conditional jump or call can follow without a separate compare.
uint32_t* update(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  switch (cmd.arg) {
    case kCopy: *a = *b; break;
    case kAdd: *a += *b; break;
    case kSubtract: *a -= *b; break;
    // Reached by sub 39 (kLoad): B holds an address, and the word stored there goes to A.
    default: *a = *SeqAddress(*b); break;
  }
  cmd.thread->r[kSeqCondition] = *a;
  return next;
}

// Sub 2 (arg 4) and 3 (arg -4 as a word).
uint32_t* step(const SeqCmd& cmd) {
  // The row's arg is a selector here: 0 adds 4, anything else adds 0xFFFFFFFC, which wraps to a
  // subtraction, so 0x1000 becomes 0x0FFC.
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  *op += cmd.arg == 0 ? 4u : 0u - 4u;
  cmd.thread->r[kSeqCondition] = *op;
  return next;
}

// A compare: the result goes to the condition register and is not written back through A or B.
// Equal operands give 0; 5 and 7 give 0xFFFFFFFE.
uint32_t* difference(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  cmd.thread->r[kSeqCondition] = *a - *b;
  return next;
}

// Stores where operand B lives, not its value; sub 39 can then load through that address.
uint32_t* operand_address(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  *a = SeqWordOf(b);
  return next;
}

// B is an offset into the program, turned into an absolute address; sub 9 goes the other way, from
// address to offset.
uint32_t* program_address(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  *a = SeqWordOf(SeqCode(cmd, *b));
  return next;
}

uint32_t* program_offset(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  *a = SeqPkgOffset(cmd.context, SeqAddress(*b));
  return next;
}

// Pushes the operand's address, whereas pop writes the popped word into its operand, so a push
// followed by a pop yields the address and not the value.
uint32_t* push_address(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  SeqPush(cmd.context, cmd.thread, SeqWordOf(op));
  return next;
}

uint32_t* pop(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  *op = SeqPop(cmd.context, cmd.thread);
  return next;
}

// The table's offset is an inline word behind the two operands, hence the extra step on return. B
// counts words, not bytes: index 3 reads 12 bytes past the table's start.
uint32_t* table_word(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* offset = SeqOp2(cmd, &a, &b);
  *a = SeqCode(cmd, *offset)[*b];
  return offset + 1;
}

// ---- jumps and calls to the operand's offset (arg: the condition, 8 always)

constexpr uint8_t kAlways = 8;

// The value 8 is tested first, so SeqConditionHolds receives just the conditions 0-7 of the rows.
bool taken(const SeqCmd& cmd) { return cmd.arg == kAlways || SeqConditionHolds(cmd.thread, cmd.arg); }

// The conditional forms carry a word behind the operand, skipped when not taken.
uint32_t* jump(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  if (taken(cmd)) return SeqCode(cmd, *op);
  return next + 1;
}

uint32_t* call(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  // Unlike jump, a call has no extra word to skip: next is both the fall-through and the return
  // address. An untaken call pushes nothing, so the stack stays balanced.
  if (!taken(cmd)) return next;
  SeqPush(cmd.context, cmd.thread, SeqWordOf(next));
  return SeqCode(cmd, *op);
}

uint32_t* start_thread(const SeqCmd& cmd) {
  uint32_t *index = nullptr, *offset = nullptr;
  uint32_t* next = SeqOp2(cmd, &index, &offset);
  const uint32_t t = SeqThreadIndex(cmd, static_cast<int32_t>(*index), false);
  return SeqStartThread(cmd, t, SeqWordOf(SeqCode(cmd, *offset)), next);
}

// Each row is the sub number, the arg and the handler. Conditions run in step with the subs: 21-28
// jump and 30-37 call on conditions 0-7, so subs 25 and 34 both test condition 4.
constexpr SeqSubRow kRows[] = {
    {0, 0, print},
    {1, kCopy, update},
    {2, 0, step},
    {3, 1, step},
    {4, kAdd, update},
    {5, kSubtract, update},
    {6, 0, difference},
    {7, 0, operand_address},
    {8, 0, program_address},
    {9, 0, program_offset},
    {10, 0, push_address},
    {11, 0, pop},
    {12, 0, table_word},
    {20, kAlways, jump},
    {21, 0, jump}, {22, 1, jump}, {23, 2, jump}, {24, 3, jump},
    {25, 4, jump}, {26, 5, jump}, {27, 6, jump}, {28, 7, jump},
    {29, kAlways, call},
    {30, 0, call}, {31, 1, call}, {32, 2, call}, {33, 3, call},
    {34, 4, call}, {35, 5, call}, {36, 6, call}, {37, 7, call},
    {38, 0, start_thread},
    {39, kLoad, update},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupAddresses(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
