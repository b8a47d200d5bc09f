// Thread stacks: thread i of n owns the k words below stacks + 4 k (n + 1 - i).
#include "script/seq_vm.h"

namespace {

struct StackArea {
  uint32_t low;
  uint32_t high;
};

// Thread 1 has the highest area. With n = 3 and k = 16, thread 1 owns stacks + 128 up to + 192 and
// thread 3 owns stacks up to + 64. `thread` must point into the context's records, as its index
// comes from the pointer difference.
StackArea area_of(const SeqContext* context, const SeqThread* thread) {
  const uint32_t n = context->record_count - 1u;
  const uint32_t k = context->stack_words;
  const auto index = static_cast<uint32_t>(thread - context->records);
  const auto stacks = reinterpret_cast<uint32_t>(context->stacks);
  // Record 0 is the shared header and owns no stack.
  if (index < 1 || index > n) return {0, 0};
  const uint32_t high = stacks + 4 * k * (n + 1 - index);
  return {high - 4 * k, high};
}

}  // namespace

extern "C" {

// The stack grows downwards and sp points at the word pushed last. The check comes before sp is
// stored, so a failed push leaves the register as it was.
void SeqPush(SeqContext* context, SeqThread* thread, uint32_t word) {
  const StackArea area = area_of(context, thread);
  const uint32_t sp = thread->r[kSeqSp] - 4;
  if (sp < area.low || sp + 4 > area.high) {
    SeqFatal(context, reinterpret_cast<uint32_t*>(thread->r[kSeqPc]), "stack overflow");
  }
  thread->r[kSeqSp] = sp;
  *reinterpret_cast<uint32_t*>(sp) = word;
}

uint32_t SeqPop(SeqContext* context, SeqThread* thread) {
  const StackArea area = area_of(context, thread);
  const uint32_t sp = thread->r[kSeqSp];
  // sp equal to high means an empty stack, and sp + 4 then lies above high.
  if (sp < area.low || sp + 4 > area.high) {
    SeqFatal(context, reinterpret_cast<uint32_t*>(thread->r[kSeqPc]), "stack underflow");
  }
  thread->r[kSeqSp] = sp + 4;
  return *reinterpret_cast<uint32_t*>(sp);
}

}  // extern "C"
