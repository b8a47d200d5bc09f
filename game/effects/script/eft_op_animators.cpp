// Opcode 18's rows that need no model binding: the two that skip their words, freeing one of
// the instance's animators and freeing them all. The rows that animate a bound model's nodes
// and channels come with model binding.
#include "effects/script/eft_animators.h"
#include "effects/script/eft_ops.h"

namespace {

// The common duration and binding operands, then `op.arg` words skipped.
uint32_t* skip_words(const EftOp& op) {
  uint32_t *a = nullptr, *b = nullptr;
  return EftOp2(op, &a, &b) + op.arg;
}

// Only an animator of this instance's list is freed.
uint32_t* free_one(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  ListLink* head = &op.instance->animators;
  for (ListLink* at = head->next; at != head; at = at->next) {
    if (EftWordOf(at->owner) == *x) {
      EftAnimFree(static_cast<EftAnimator*>(at->owner));
      break;
    }
  }
  return next;
}

uint32_t* free_all(const EftOp& op) {
  EftAnimFreeAll(&op.instance->animators);
  return op.pc + 1;
}

constexpr EftSubRow kRows[] = {{2, 5, skip_words}, {26, 8, skip_words}, {60, 0, free_one}, {80, 0, free_all}};
constexpr EftSubTable kTable = EftSubTableOf(kRows);

}  // namespace

uint32_t* EftOpAnimator(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kTable, instance, thread, pc);
}
