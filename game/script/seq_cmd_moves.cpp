// Group 3, moves and the stack: word copies and swaps, pushes and pops of one operand and of
// a run of the running register set's registers.
#include "script/seq_commands.h"

namespace {

// Each handler decodes its operands, makes its transfer and returns the address of the instruction
// that follows. The operand helpers hand back pointers to words, so the same decoding serves for
// reading and for writing. Register runs sit inside the instruction word itself and take no
// operand. The group's entry passes the table of handlers to SeqRunSub.
constexpr uint32_t kLastThreadRegister = kSeqRecordWords - 1;

uint32_t* copy_b_to_a(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  *a = *b;
  return next;
}

uint32_t* copy_a_to_b(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  *b = *a;
  return next;
}

uint32_t* swap(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  const uint32_t word = *a;
  *a = *b;
  *b = word;
  return next;
}

uint32_t* push(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  SeqPush(cmd.context, cmd.thread, *op);
  return next;
}

uint32_t* pop(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  *op = SeqPop(cmd.context, cmd.thread);
  return next;
}

// Registers first (byte 2) to last (byte 3), both within 0-23.
void register_run(const SeqCmd& cmd, uint32_t* first, uint32_t* last) {
  *first = (*cmd.pc >> 16) & 0xFF;
  *last = *cmd.pc >> 24;
  if (*first > kLastThreadRegister || *last > kLastThreadRegister) {
    SeqFatal(cmd.context, cmd.pc, "register outside 0-23");
  }
}

uint32_t* push_registers(const SeqCmd& cmd) {
  uint32_t first, last;
  register_run(cmd, &first, &last);
  // Both ends are included: first 3 and last 5 push r3, r4, r5. A first above last pushes nothing.
  for (uint32_t r = first; r <= last; ++r) SeqPush(cmd.context, cmd.thread, cmd.thread->r[r]);
  return cmd.pc + 1;
}

uint32_t* pop_registers(const SeqCmd& cmd) {
  uint32_t first, last;
  register_run(cmd, &first, &last);
  // Downward, so that the same run undoes push_registers: 3 to 5 pops r5, r4, r3. Comparing before
  // the decrement lets a run from register 0 end.
  for (uint32_t r = last + 1; r-- > first;) cmd.thread->r[r] = SeqPop(cmd.context, cmd.thread);
  return cmd.pc + 1;
}

constexpr SeqSubRow kRows[] = {
    {0, 0, copy_b_to_a}, {1, 0, copy_a_to_b},    {2, 0, swap},          {3, 0, push},
    {4, 0, pop},         {5, 0, push_registers}, {6, 0, pop_registers},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupMoves(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
