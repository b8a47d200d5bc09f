// Group 2, tasks and scripts: plain script tasks started by offset or by name, task
// messages, the task and header records of programs, the script-id list and the search for a
// running script by its resource name.
#include "core/base/task.h"
#include "script/seq_commands.h"
#include "script/seq_task.h"
#include "script/seq_task_rows.h"

namespace {

// Handlers fetch operands with SeqOp1 or SeqOp2, which return the word behind them; that word,
// moved past any inline data, is where the thread goes on. Answers leave through SeqSetResult,
// except that the two searches by name write the condition register. A task operand is the address
// of the task's work, with its TaskHeader directly in front, so header_of_task steps back one
// TaskHeader and follows its context to the program's SeqHeader. That holds only for a task whose
// context is a SeqContext.
SeqHeader* header_of_task(uint32_t task) {
  const TaskHeader* header = static_cast<TaskHeader*>(reinterpret_cast<void*>(task)) - 1;
  return SeqHeaderOf(static_cast<const SeqContext*>(header->context));
}

uint32_t popped(const SeqCmd& cmd) { return SeqPop(cmd.context, cmd.thread); }

uint32_t* step_task(const SeqCmd& cmd) {
  uint32_t* task = nullptr;
  uint32_t* next = SeqOp1(cmd, &task);
  TaskStep(reinterpret_cast<void*>(*task));
  return next;
}

uint32_t* task_header_record(const SeqCmd& cmd) {
  uint32_t* task = nullptr;
  uint32_t* next = SeqOp1(cmd, &task);
  SeqSetResult(cmd.thread, SeqWordOf(header_of_task(*task)));
  return next;
}

// The operand is the address of a header, such as task_header_record yields, and not of a task.
uint32_t* owner_of_header(const SeqCmd& cmd) {
  uint32_t* header = nullptr;
  uint32_t* next = SeqOp1(cmd, &header);
  SeqSetResult(cmd.thread, reinterpret_cast<const SeqHeader*>(*header)->w[kSeqOwner]);
  return next;
}

uint32_t* send_to_task(const SeqCmd& cmd) {
  uint32_t *task = nullptr, *message = nullptr;
  uint32_t* next = SeqOp2(cmd, &task, &message);
  TaskSend(reinterpret_cast<void*>(*task), *message);
  return next;
}

// ---- the script-id list (arg: the operation)

enum IdOp : uint8_t { kIdFront, kIdAppend, kIdFind, kIdAwait };

uint32_t* id_command(const SeqCmd& cmd) {
  uint32_t* id = nullptr;
  uint32_t* next = SeqOp1(cmd, &id);
  switch (cmd.arg) {
    case kIdFront: SeqIdAddFront(*id); break;
    case kIdAppend: SeqIdAdd(*id); break;
    case kIdFind: SeqSetResult(cmd.thread, static_cast<uint32_t>(SeqIdFind(*id))); break;
    // Awaiting gives null while the id is still listed, and moves past the command only once
    // SeqIdFind returns 0.
    default:
      if (SeqIdFind(*id) != 0) return nullptr;
  }
  return next;
}

uint32_t* id_count(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqIdCount());
  return cmd.pc + 1;
}

// Header word `arg` of a task's program: 14 its script id, 20 its globals.
uint32_t* task_header_word(const SeqCmd& cmd) {
  uint32_t* task = nullptr;
  uint32_t* next = SeqOp1(cmd, &task);
  SeqSetResult(cmd.thread, header_of_task(*task)->w[cmd.arg]);
  return next;
}

// The name is stored in the program right behind the command word, so there is no operand to fetch
// and the text itself must be skipped.
uint32_t* script_running_inline(const SeqCmd& cmd) {
  uint32_t* text = cmd.pc + 1;
  // The comparison leaves exactly 1 or 0 in the condition register.
  cmd.thread->r[kSeqCondition] = TaskFindScript(reinterpret_cast<const char*>(text)) != nullptr;
  return SeqSkipText(text);
}

uint32_t* script_running_operand(const SeqCmd& cmd) {
  uint32_t* name = nullptr;
  uint32_t* next = SeqOp1(cmd, &name);
  // Here the operand's value is the address of the name, so nothing inline follows it.
  cmd.thread->r[kSeqCondition] = TaskFindScript(reinterpret_cast<const char*>(*name)) != nullptr;
  return next;
}

// ---- operands read and dropped (arg: what follows them)

enum Skip : uint8_t { kSkipWord, kSkipText, kSkipStackWord };

// Both operands are decoded only to learn where they end; their values go unused. With kSkipWord
// the thread resumes one word further on, with kSkipText behind the inline text.
uint32_t* skip_two(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  switch (cmd.arg) {
    case kSkipWord: return next + 1;
    case kSkipText: return SeqSkipText(next);
    default:
      // The word is popped and discarded so that the thread's stack still moves as the command
      // demands.
      popped(cmd);
      return next;
  }
}

// The arg means something different to each handler: start flags, an IdOp, a header word index or
// a Skip. Command numbers jump from 25 to 50.
constexpr SeqSubRow kRows[] = {
    {0, kSeqStartFront, SeqRowStartByOffset},
    {1, kSeqStartEnd, SeqRowStartByOffset},
    {2, kSeqStartFront, SeqRowStartByInlineName},
    {3, kSeqStartEnd, SeqRowStartByInlineName},
    {4, kSeqStartFront, SeqRowStartByNameOperand},
    {5, kSeqStartEnd, SeqRowStartByNameOperand},
    {6, 0, SeqRowBroadcast},
    {7, 0, step_task},
    {8, 0, task_header_record},
    {9, 0, owner_of_header},
    {10, 0, SeqRowOwnTask},
    {11, 0, SeqRowOwnHeader},
    {12, 0, SeqRowBroadcastLimited},
    {13, 0, SeqRowMarkHandled},
    {14, 0, send_to_task},
    {15, 0, SeqRowSendToList},
    {16, kIdFront, id_command},
    {17, kIdAppend, id_command},
    {18, kIdFind, id_command},
    {19, kIdAwait, id_command},
    {20, 0, id_count},
    {21, kSeqScriptId, task_header_word},
    {22, kSeqScriptId, task_header_word},
    {23, 0, script_running_inline},
    {24, 0, script_running_operand},
    {25, kSeqGlobalsWord, task_header_word},
    {50, kSkipWord, skip_two},
    {51, kSkipWord, skip_two},
    {52, kSkipText, skip_two},
    {53, kSkipText, skip_two},
    {54, kSkipStackWord, skip_two},
    {55, kSkipStackWord, skip_two},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

extern "C" uint32_t* SeqGroupTasks(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
