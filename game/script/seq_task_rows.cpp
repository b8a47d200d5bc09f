// The start, message and own-record rows of groups 2 and 54.
#include "script/seq_task_rows.h"

#include "core/base/task.h"
#include "script/seq_task.h"

namespace {

// Turns script commands into task calls: a row reads its operands, starts, broadcasts, sends or
// looks up, and returns the address where the next command begins. The start rows share two
// helpers that pick one of four starters from two bits of the row's arg, and the new task becomes
// the thread's result. Operands come from the A and B slots, from words inlined behind the command
// and from the thread's stack. Each row has to consume exactly its own, or the machine would go on
// at the wrong word or with an unbalanced stack.
bool at_end(const SeqCmd& cmd) { return (cmd.arg & kSeqStartEnd) != 0; }
bool script_task(const SeqCmd& cmd) { return (cmd.arg & kSeqStartScriptTask) != 0; }

// The two bits combine: arg 3 calls SeqStart, 2 SeqStartFront, 1 SeqStartPlain and 0
// SeqStartPlainFront.
void* start_by_name(const SeqCmd& cmd, const char* name, uint32_t list, uint32_t argument) {
  const auto l = static_cast<int>(list);
  if (script_task(cmd)) return at_end(cmd) ? SeqStart(name, l, argument) : SeqStartFront(name, l, argument);
  return at_end(cmd) ? SeqStartPlain(name, l, argument) : SeqStartPlainFront(name, l, argument);
}

// The offset counts from the calling script's own program base, so the new task runs code out of
// the same loaded program.
void* start_by_offset(const SeqCmd& cmd, uint32_t offset, uint32_t list, uint32_t argument) {
  uint8_t* base = cmd.context->program_base;
  const auto l = static_cast<int>(list);
  if (script_task(cmd)) {
    return at_end(cmd) ? SeqStartSub(base, offset, l, argument) : SeqStartSubFront(base, offset, l, argument);
  }
  return at_end(cmd) ? SeqStartPlainSub(base, offset, l, argument) : SeqStartPlainSubFront(base, offset, l, argument);
}

}  // namespace

uint32_t* SeqRowStartByOffset(const SeqCmd& cmd) {
  uint32_t *list = nullptr, *argument = nullptr;
  uint32_t* offset = SeqOp2(cmd, &list, &argument);
  SeqSetResult(cmd.thread, SeqWordOf(start_by_offset(cmd, *offset, *list, *argument)));
  // SeqOp2 leaves off at the inline offset word, so the next command is one word further.
  return offset + 1;
}

uint32_t* SeqRowStartByInlineName(const SeqCmd& cmd) {
  uint32_t *list = nullptr, *argument = nullptr;
  uint32_t* text = SeqOp2(cmd, &list, &argument);
  const char* name = reinterpret_cast<const char*>(text);
  SeqSetResult(cmd.thread, SeqWordOf(start_by_name(cmd, name, *list, *argument)));
  // The name lies in the command stream itself, so its length decides where the next command
  // begins.
  return SeqSkipText(text);
}

uint32_t* SeqRowStartByNameOperand(const SeqCmd& cmd) {
  uint32_t *name = nullptr, *list = nullptr;
  uint32_t* next = SeqOp2(cmd, &name, &list);
  // Popped exactly once and before the start, whichever starter is chosen, so the stack stays
  // balanced.
  const uint32_t argument = SeqPop(cmd.context, cmd.thread);
  SeqSetResult(cmd.thread, SeqWordOf(start_by_name(cmd, SeqTextAt(*name), *list, argument)));
  return next;
}

uint32_t* SeqRowBroadcast(const SeqCmd& cmd) {
  uint32_t* message = nullptr;
  uint32_t* next = SeqOp1(cmd, &message);
  TaskBroadcast(*message);
  return next;
}

uint32_t* SeqRowBroadcastLimited(const SeqCmd& cmd) {
  uint32_t *message = nullptr, *limit = nullptr;
  uint32_t* next = SeqOp2(cmd, &message, &limit);
  TaskBroadcastLimit(*message, *limit);
  return next;
}

uint32_t* SeqRowMarkHandled(const SeqCmd& cmd) {
  TaskMarkHandled();
  return cmd.pc + 1;
}

uint32_t* SeqRowSendToList(const SeqCmd& cmd) {
  uint32_t *list = nullptr, *message = nullptr;
  uint32_t* next = SeqOp2(cmd, &list, &message);
  TaskSendList(static_cast<int>(*list), *message, SeqPop(cmd.context, cmd.thread));
  return next;
}

uint32_t* SeqRowOwnTask(const SeqCmd& cmd) {
  // SeqInit stored the task here; the header is the context's record 0.
  SeqSetResult(cmd.thread, SeqHeaderOf(cmd.context)->w[kSeqOwner]);
  return cmd.pc + 1;
}

uint32_t* SeqRowOwnHeader(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqWordOf(SeqHeaderOf(cmd.context)));
  return cmd.pc + 1;
}
