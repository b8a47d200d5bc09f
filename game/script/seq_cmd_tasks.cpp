// Group 2, tasks and scripts: plain script tasks started by offset or by name, task
// messages, the task and header records of programs, the script-id list and the search for a
// running script by its resource name.
#include "core/base/task.h"
#include "script/seq_commands.h"
#include "script/seq_task.h"

namespace {

// The row's arg: where a new task goes.
enum Place : uint8_t { kFront, kEnd };

SeqHeader* header_of_task(uint32_t task) {
  const TaskHeader* header = static_cast<TaskHeader*>(reinterpret_cast<void*>(task)) - 1;
  return SeqHeaderOf(static_cast<const SeqContext*>(header->context));
}

uint32_t popped(const SeqCmd& cmd) { return SeqPop(cmd.context, cmd.thread); }

uint32_t* start_by_offset(const SeqCmd& cmd) {
  uint32_t *list = nullptr, *argument = nullptr;
  uint32_t* offset = SeqOp2(cmd, &list, &argument);
  uint8_t* base = cmd.context->program_base;
  const auto l = static_cast<int>(*list);
  void* work = cmd.arg == kFront ? SeqStartPlainSubFront(base, *offset, l, *argument)
                                 : SeqStartPlainSub(base, *offset, l, *argument);
  SeqSetResult(cmd.thread, SeqWordOf(work));
  return offset + 1;
}

void* start_by_name(uint8_t place, const char* name, uint32_t list, uint32_t argument) {
  return place == kFront ? SeqStartPlainFront(name, static_cast<int>(list), argument)
                         : SeqStartPlain(name, static_cast<int>(list), argument);
}

uint32_t* start_by_inline_name(const SeqCmd& cmd) {
  uint32_t *list = nullptr, *argument = nullptr;
  uint32_t* text = SeqOp2(cmd, &list, &argument);
  const char* name = reinterpret_cast<const char*>(text);
  SeqSetResult(cmd.thread, SeqWordOf(start_by_name(cmd.arg, name, *list, *argument)));
  return SeqSkipText(text);
}

uint32_t* start_by_name_operand(const SeqCmd& cmd) {
  uint32_t *name = nullptr, *list = nullptr;
  uint32_t* next = SeqOp2(cmd, &name, &list);
  const uint32_t argument = popped(cmd);
  const char* text = reinterpret_cast<const char*>(*name);
  SeqSetResult(cmd.thread, SeqWordOf(start_by_name(cmd.arg, text, *list, argument)));
  return next;
}

uint32_t* broadcast(const SeqCmd& cmd) {
  uint32_t* message = nullptr;
  uint32_t* next = SeqOp1(cmd, &message);
  TaskBroadcast(*message);
  return next;
}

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

uint32_t* owner_of_header(const SeqCmd& cmd) {
  uint32_t* header = nullptr;
  uint32_t* next = SeqOp1(cmd, &header);
  SeqSetResult(cmd.thread, reinterpret_cast<const SeqHeader*>(*header)->w[kSeqOwner]);
  return next;
}

uint32_t* own_task(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqHeaderOf(cmd.context)->w[kSeqOwner]);
  return cmd.pc + 1;
}

uint32_t* own_header(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqWordOf(SeqHeaderOf(cmd.context)));
  return cmd.pc + 1;
}

uint32_t* broadcast_limited(const SeqCmd& cmd) {
  uint32_t *message = nullptr, *limit = nullptr;
  uint32_t* next = SeqOp2(cmd, &message, &limit);
  TaskBroadcastLimit(*message, *limit);
  return next;
}

uint32_t* mark_handled(const SeqCmd& cmd) {
  TaskMarkHandled();
  return cmd.pc + 1;
}

uint32_t* send_to_task(const SeqCmd& cmd) {
  uint32_t *task = nullptr, *message = nullptr;
  uint32_t* next = SeqOp2(cmd, &task, &message);
  TaskSend(reinterpret_cast<void*>(*task), *message);
  return next;
}

uint32_t* send_to_list(const SeqCmd& cmd) {
  uint32_t *list = nullptr, *message = nullptr;
  uint32_t* next = SeqOp2(cmd, &list, &message);
  TaskSendList(static_cast<int>(*list), *message, popped(cmd));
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

uint32_t* script_running_inline(const SeqCmd& cmd) {
  uint32_t* text = cmd.pc + 1;
  cmd.thread->r[kSeqCondition] = TaskFindScript(reinterpret_cast<const char*>(text)) != nullptr;
  return SeqSkipText(text);
}

uint32_t* script_running_operand(const SeqCmd& cmd) {
  uint32_t* name = nullptr;
  uint32_t* next = SeqOp1(cmd, &name);
  cmd.thread->r[kSeqCondition] = TaskFindScript(reinterpret_cast<const char*>(*name)) != nullptr;
  return next;
}

// ---- operands read and dropped (arg: what follows them)

enum Skip : uint8_t { kSkipWord, kSkipText, kSkipStackWord };

uint32_t* skip_two(const SeqCmd& cmd) {
  uint32_t *a = nullptr, *b = nullptr;
  uint32_t* next = SeqOp2(cmd, &a, &b);
  switch (cmd.arg) {
    case kSkipWord: return next + 1;
    case kSkipText: return SeqSkipText(next);
    default:
      popped(cmd);
      return next;
  }
}

constexpr SeqSubRow kRows[] = {
    {0, kFront, start_by_offset},
    {1, kEnd, start_by_offset},
    {2, kFront, start_by_inline_name},
    {3, kEnd, start_by_inline_name},
    {4, kFront, start_by_name_operand},
    {5, kEnd, start_by_name_operand},
    {6, 0, broadcast},
    {7, 0, step_task},
    {8, 0, task_header_record},
    {9, 0, owner_of_header},
    {10, 0, own_task},
    {11, 0, own_header},
    {12, 0, broadcast_limited},
    {13, 0, mark_handled},
    {14, 0, send_to_task},
    {15, 0, send_to_list},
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
