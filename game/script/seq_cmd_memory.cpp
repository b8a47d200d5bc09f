// Group 20, memory: main-heap blocks, copies and fills of checked ranges, heap figures and
// the system flag word.
#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "script/seq_commands.h"
#include "sdk/string.h"

namespace {

uint32_t* allocate(const SeqCmd& cmd) {
  uint32_t* size = nullptr;
  uint32_t* next = SeqOp1(cmd, &size);
  // Selectors 0 and 1 share this method; the row's arg picks the call.
  void* block = cmd.arg == 0 ? HeapAlloc(&MainHeap, *size) : HeapAllocTop(&MainHeap, *size);
  SeqSetResult(cmd.thread, SeqWordOf(block));
  return next;
}

uint32_t* allocate_largest(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  // The free figure is read first and then asked for as the size. The operand is decoded just to
  // find the next instruction; its value plays no part.
  SeqSetResult(cmd.thread, SeqWordOf(HeapAlloc(&MainHeap, HeapLargestFree(&MainHeap))));
  return next;
}

uint32_t* reallocate(const SeqCmd& cmd) {
  uint32_t *block = nullptr, *size = nullptr;
  uint32_t* next = SeqOp2(cmd, &block, &size);
  // The address that comes back goes to the result alone. The operand word is not updated, so the
  // program has to take up the result.
  SeqSetResult(cmd.thread, SeqWordOf(HeapRealloc(&MainHeap, SeqAddress(*block), *size)));
  return next;
}

uint32_t* release(const SeqCmd& cmd) {
  uint32_t* block = nullptr;
  uint32_t* next = SeqOp1(cmd, &block);
  // A zero address is passed over. The operand's word is not cleared, so it still holds the old
  // address afterwards.
  if (*block != 0) HeapFree(&MainHeap, SeqAddress(*block));
  return next;
}

// n from the stack; both ranges must lie in user memory, and they may overlap.
uint32_t* copy(const SeqCmd& cmd) {
  uint32_t *destination = nullptr, *source = nullptr;
  uint32_t* next = SeqOp2(cmd, &destination, &source);
  // The count must have been pushed before this instruction; one word is popped.
  const uint32_t n = SeqPop(cmd.context, cmd.thread);
  // Both ranges are checked before the first byte moves.
  SeqCheckBytes(cmd, *destination, n);
  SeqCheckBytes(cmd, *source, n);
  memmove(SeqAddress(*destination), SeqAddress(*source), n);
  return next;
}

uint32_t* fill(const SeqCmd& cmd) {
  uint32_t *destination = nullptr, *byte = nullptr;
  uint32_t* next = SeqOp2(cmd, &destination, &byte);
  const uint32_t n = SeqPop(cmd.context, cmd.thread);
  SeqCheckBytes(cmd, *destination, n);
  // Just the low byte counts: 0x1FF fills with 0xFF.
  memset(SeqAddress(*destination), static_cast<int>(*byte & 0xFF), n);
  return next;
}

// Block dumps go to the host's file device, which the game is not given: nothing is written.
uint32_t* dump_inline(const SeqCmd& cmd) {
  uint32_t* block = nullptr;
  uint32_t* text = SeqOp1(cmd, &block);
  SeqSetResult(cmd.thread, 0);
  // The text sits in the instruction stream, so it is stepped over although unused; otherwise its
  // characters would be run as instructions.
  return SeqSkipText(text);
}

uint32_t* dump_operand(const SeqCmd& cmd) {
  uint32_t *block = nullptr, *name = nullptr;
  uint32_t* next = SeqOp2(cmd, &block, &name);
  SeqSetResult(cmd.thread, 0);
  return next;
}

uint32_t* nothing(const SeqCmd& cmd) { return cmd.pc + 1; }

uint32_t* skip_operand(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  return SeqOp1(cmd, &op);
}

// arg 0: the main heap's largest free block; 1: the system heap's used blocks.
uint32_t* heap_figure(const SeqCmd& cmd) {
  uint32_t* op = nullptr;
  uint32_t* next = SeqOp1(cmd, &op);
  SeqSetResult(cmd.thread, cmd.arg == 0 ? HeapLargestFree(&MainHeap) : HeapUsedBlocks(&SysHeap));
  return next;
}

enum FlagMode : int32_t { kSet, kOr, kAnd, kAndNot, kTest, kXor, kDifference };

uint32_t* system_flags(const SeqCmd& cmd) {
  uint32_t* mask = nullptr;
  uint32_t* next = SeqOp1(cmd, &mask);
  // A reference, so the assignments below change the shared word itself.
  uint32_t& flags = GameSysWork.sys_flags;
  switch (SeqByte2(cmd.pc)) {
    case kSet: flags = *mask; break;
    case kOr: flags |= *mask; break;
    case kAnd: flags &= *mask; break;
    case kAndNot: flags &= ~*mask; break;
    case kXor: flags ^= *mask; break;
    case kTest:
      // The masked bits go straight to the condition word: flags 6 with mask 4 give 4, with mask 1
      // give 0. The flags stay as they are.
      cmd.thread->r[kSeqCondition] = flags & *mask;
      return next;
    case kDifference:
      // Zero when the flags equal the mask. The subtraction is unsigned and wraps, so 5 - 7 gives
      // 0xFFFFFFFE.
      SeqSetResult(cmd.thread, flags - *mask);
      return next;
    default:
      SeqSetResult(cmd.thread, 0);
      return next;
  }
  // Reached by the five modes that write the flags; the result is the new word.
  SeqSetResult(cmd.thread, flags);
  return next;
}

constexpr SeqSubRow kRows[] = {
    {0, 0, allocate},      {1, 1, allocate},     {2, 0, allocate_largest},
    {3, 0, reallocate},    {4, 0, release},      {5, 0, copy},
    {6, 0, fill},          {7, 0, dump_inline},  {8, 0, dump_operand},
    {9, 0, nothing},       {10, 0, nothing},     {11, 0, nothing},
    {12, 0, heap_figure},  {13, 1, heap_figure}, {99, 0, skip_operand},
    {128, 0, system_flags},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupMemory(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
