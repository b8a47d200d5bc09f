// Groups 54-56: script tasks started by name or by offset, task messages and the words of
// other script tasks; the 2D script programs' slots, instances and registers, targeted task
// kills and a ground test against the stage collision; the 2D queue flushed at once.
#include "core/base/task.h"
#include "fighters/stage_col_ray.h"
#include "fighters/stage_collision.h"
#include "script/seq_commands.h"
#include "script/seq_task.h"
#include "script/seq_task_rows.h"
#include "ui2d/draw2d.h"
#include "ui2d/ui2d_script.h"

namespace {

constexpr uint16_t kScriptTaskKind = 2;
constexpr float kGroundSphereRadius = 3.0f;
constexpr float kToleranceScale = 0.01f;

// A task operand: a task the ring holds, else the game stops.
void* live_task(const SeqCmd& cmd, const uint32_t* operand) {
  void* work = SeqAddress(*operand);
  if (TaskIsLive(work) == 0) SeqFatal(cmd.context, cmd.pc, "not a live task");
  return work;
}

// A script-task operand: a live task of kind 2, else the game stops.
SeqTask* script_task(const SeqCmd& cmd, const uint32_t* operand) {
  void* work = live_task(cmd, operand);
  if ((static_cast<const TaskHeader*>(work) - 1)->kind != kScriptTaskKind) {
    SeqFatal(cmd.context, cmd.pc, "not a script task");
  }
  return static_cast<SeqTask*>(work);
}

// ---- group 54, script starts and tasks

uint32_t* step_task(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  TaskStep(live_task(cmd, o.op[0]));
  return o.next;
}

uint32_t* send_to_task(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  TaskSend(live_task(cmd, o.op[0]), *o.op[1]);
  return o.next;
}

// The words of another script task: its header, its layout clock, its script id.
enum ScriptWord : uint8_t { kHeader, kLayoutClock, kScriptId };

uint32_t* script_task_word(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SeqTask* task = script_task(cmd, o.op[0]);
  const SeqHeader* header = SeqHeaderOf(&task->context);
  switch (cmd.arg) {
    case kHeader: SeqSetResult(cmd.thread, SeqWordOf(header)); break;
    case kLayoutClock: SeqSetResult(cmd.thread, task->bindings.layout_clock); break;
    default: SeqSetResult(cmd.thread, header->w[kSeqScriptId]); break;
  }
  return o.next;
}

constexpr uint8_t kScriptFront = kSeqStartFront | kSeqStartScriptTask;
constexpr uint8_t kScriptEnd = kSeqStartEnd | kSeqStartScriptTask;

constexpr SeqSubRow kStartRows[] = {
    {0, kScriptFront, SeqRowStartByOffset},
    {1, kScriptEnd, SeqRowStartByOffset},
    {2, kScriptFront, SeqRowStartByInlineName},
    {3, kScriptEnd, SeqRowStartByInlineName},
    {4, kScriptFront, SeqRowStartByNameOperand},
    {5, kScriptEnd, SeqRowStartByNameOperand},
    {6, 0, SeqRowBroadcast},
    {7, 0, step_task},
    {8, kHeader, script_task_word},
    {9, kLayoutClock, script_task_word},
    {10, 0, SeqRowOwnTask},
    {11, 0, SeqRowOwnHeader},
    {12, 0, SeqRowBroadcastLimited},
    {13, 0, SeqRowMarkHandled},
    {14, 0, send_to_task},
    {15, 0, SeqRowSendToList},
    {16, kScriptId, script_task_word},
};
constexpr SeqSubTable kStartTable = SeqSubTableOf(kStartRows);

// ---- group 55, 2D script programs, task kills and the ground test

Ui2dScriptInstance* instance_at(const uint32_t* operand) {
  return reinterpret_cast<Ui2dScriptInstance*>(*operand);
}

uint32_t* program_entries(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const auto* entries = reinterpret_cast<const uint32_t*>(PkgDataPtr(cmd.context, *o.op[1]));
  Ui2dScriptSetEntries(SeqInt(o.op[0]), entries);
  return o.next;
}

uint32_t* program_script(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  Ui2dScriptSetScript(SeqInt(o.op[0]), SeqAddress(*o.op[1]));
  return o.next;
}

// The entry is the first popped word; the two behind it (a position and a scale the program
// does not take) are dropped, so the stack moves by three words.
uint32_t* start_instance(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  const auto entry = static_cast<int32_t>(SeqPop(cmd.context, cmd.thread));
  SeqPop(cmd.context, cmd.thread);
  SeqPop(cmd.context, cmd.thread);
  const float point[3] = {0.0f, 0.0f, 0.0f};
  const float scale[3] = {100.0f, 100.0f, 100.0f};
  Ui2dScriptInstance* instance = Ui2dScriptCreateAt(SeqInt(o.op[0]), SeqInt(o.op[1]), entry, point, scale);
  SeqSetResult(cmd.thread, SeqWordOf(instance));
  return o.next;
}

uint32_t* stop_instances(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  Ui2dScriptKillAll(*o.op[0]);
  return o.next;
}

uint32_t* bindings_address(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(Ui2dScriptBinding(instance_at(o.op[0]))));
  return o.next;
}

// A popped value into the instance: a text-table entry, an integer or a float register.
enum Store : uint8_t { kVar, kRegInt, kRegFloat };

uint32_t* store_popped(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  uint32_t value = SeqPop(cmd.context, cmd.thread);
  Ui2dScriptInstance* instance = instance_at(o.op[0]);
  const int32_t n = SeqInt(o.op[1]);
  switch (cmd.arg) {
    case kVar: Ui2dScriptSetVar(instance, n, value); break;
    case kRegInt: Ui2dScriptSetRegInt(instance, n, static_cast<int32_t>(value)); break;
    default: Ui2dScriptSetRegFloat(instance, n, SeqFloat(&value)); break;
  }
  return o.next;
}

uint32_t* instance_word(const SeqCmd& cmd) {
  SeqOperands<2> o(cmd);
  SeqSetResult(cmd.thread, Ui2dScriptGetWord(instance_at(o.op[0]), SeqInt(o.op[1])));
  return o.next;
}

uint32_t* current_instance(const SeqCmd& cmd) {
  SeqSetResult(cmd.thread, SeqWordOf(Ui2dScriptCurrent()));
  return cmd.pc + 1;
}

uint32_t* kill_in_list(const SeqCmd& cmd) {
  SeqOperands<1> o(cmd);
  SeqInline in{o.next};
  const int32_t list = in.word();
  const auto code = static_cast<uint32_t>(in.word());
  const int32_t limit = in.word();
  Ui2dScriptKillList(list, *o.op[0], code, limit);
  return in.at;
}

// Form 0: a sphere moved from q to p meets the stage. Form 1: a ray one unit down from q hits
// nothing, or hits within the tolerance (hundredths of C) of q's height.
uint32_t ground_answer(const SdkVec3& p, const SdkVec3& q, float tolerance, int32_t form) {
  SdkVec3 hit = {}, normal = {};
  if (form == 0) {
    return static_cast<uint32_t>(StgColSweepSphere(kGroundSphereRadius, &q, &p, &hit, &normal, 0)) & 0xFF;
  }
  const SdkVec3 down = {0.0f, -1.0f, 0.0f};
  if (StgColRayCast(&q, &down, &hit, &normal) == nullptr) return 1;
  const float rise = hit.y - q.y;
  return (rise < 0.0f ? -rise : rise) <= kToleranceScale * tolerance ? 1 : 0;
}

uint32_t* ground_test(const SeqCmd& cmd) {
  SeqOperands<3> o(cmd);
  const SdkVec3* p = SeqObject<SdkVec3>(cmd, o.op[0]);
  const SdkVec3* q = SeqObject<SdkVec3>(cmd, o.op[1]);
  SeqSetResult(cmd.thread, ground_answer(*p, *q, SeqFloat(o.op[2]), SeqInt(o.next)));
  return o.next + 1;
}

constexpr SeqSubRow kProgramRows[] = {
    {0, 0, program_entries},  {1, 0, program_script},      {2, 0, start_instance},
    {3, 0, stop_instances},   {4, 0, bindings_address},    {5, kVar, store_popped},
    {6, kRegInt, store_popped}, {7, kRegFloat, store_popped}, {8, 0, instance_word},
    {9, 0, current_instance}, {10, 0, kill_in_list},       {11, 0, ground_test},
};
constexpr SeqSubTable kProgramTable = SeqSubTableOf(kProgramRows);

// ---- group 56, the 2D queue

uint32_t* flush_queue(const SeqCmd& cmd) {
  Draw2dFlush();
  return cmd.pc + 1;
}

constexpr SeqSubRow kDraw2dRows[] = {{0, 0, flush_queue}};
constexpr SeqSubTable kDraw2dTable = SeqSubTableOf(kDraw2dRows);

}  // namespace

extern "C" {

uint32_t* SeqGroupStarts(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kStartTable, context, thread, pc);
}

uint32_t* SeqGroupUi2dPrograms(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kProgramTable, context, thread, pc);
}

uint32_t* SeqGroupDraw2d(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kDraw2dTable, context, thread, pc);
}

}  // extern "C"
