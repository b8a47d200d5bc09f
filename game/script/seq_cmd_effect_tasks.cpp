// Group 86: the scripts manage effects. They start effect-script tasks on their own program's
// code, bind their models and start their colour clocks, send kill messages, keep the effect
// listener slots, resource sets, template records and handle tables, make models for effects,
// draw from the effect random generator and kill effects by owner or all at once. Inline names
// end within 63 characters or stop the game.
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/common/eft_rand.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_script.h"
#include "effects/system/eft_kills.h"
#include "effects/system/eft_listeners.h"
#include "effects/system/eft_res_sets.h"
#include "fighters/stage_col_ray.h"
#include "render3d/keyframe/keyframe_files.h"
#include "render3d/model/model_instance.h"
#include "script/seq_commands.h"

namespace {

FighterObject* fighter_at(const uint32_t* operand) { return reinterpret_cast<FighterObject*>(*operand); }
// A null fighter gives a null model, so a caller needs just one test for both cases.
ModelInstance* model_of(const FighterObject* fighter) {
  return fighter != nullptr ? reinterpret_cast<ModelInstance*>(fighter->model) : nullptr;
}

// An inline name: its text and the word behind it.
struct InlineName {
  // Points into the script's own words; nothing is copied.
  const char* text;
  uint32_t* next;
};

constexpr uint32_t kNameBytes = 64;  // 63 characters and the zero

// Finds the terminating zero byte and skips to the word after the one that holds it, so padding is
// passed over too. "abc" has its zero at byte 3 and takes one word (3 / 4 + 1); "abcd" has it at
// byte 4 and takes two.
InlineName inline_name(const SeqCmd& cmd, uint32_t* at) {
  const char* text = reinterpret_cast<const char*>(at);
  for (uint32_t i = 0; i < kNameBytes; ++i) {
    if (text[i] == '\0') return {text, at + i / 4 + 1};
  }
  // Reached when none of the 64 bytes is zero. There is no result to return here, so the function
  // relies on SeqFatal not coming back.
  SeqFatal(cmd.context, cmd.pc, "inline name longer than 63 characters");
}

// ---- Kill messages (86/0)

constexpr int32_t kListTarget = 10;

// The two words are global and go out beside the message, so they must be set before it is sent.
// They also stay set afterwards: started copies the code that is current at that time into each
// new task.
void kill_words(int32_t target, int32_t code) {
  GameSysWork.kill_target = static_cast<uint32_t>(target);
  GameSysWork.kill_code = static_cast<uint32_t>(code);
}

int32_t owner_or_zero(const FighterObject* fighter) { return fighter != nullptr ? ChrOwnerId(fighter) : 0; }

// Selector 0 reads one inline word, the code, and broadcasts to the fighter's owner id. Selectors
// 1 and 2 read list, code and limit and send to that list; 1 addresses the fighter's owner, 2 the
// fixed target. The operand is decoded for selector 2 as well, because the inline words begin
// behind it.
uint32_t* kill_msg(const SeqCmd& cmd) {
  const int32_t selector = SeqByte2(cmd.pc);
  if (selector < 0 || selector > 2) SeqFatal(cmd.context, cmd.pc, "unknown kill message selector");
  uint32_t* a;
  SeqInline in{SeqOp1(cmd, &a)};
  if (selector == 0) {
    kill_words(owner_or_zero(fighter_at(a)), in.word());
    TaskBroadcast(kTaskMsgKill);
    return in.at;
  }
  // Declarators in one declaration are evaluated left to right, which fixes the order of the
  // words. As arguments of a single call, the reads would have no guaranteed order.
  const int32_t list = in.word(), code = in.word(), limit = in.word();
  kill_words(selector == 1 ? owner_or_zero(fighter_at(a)) : kListTarget, code);
  // A limit below 1 is passed as 0. Cast directly, -1 would become 0xFFFFFFFF.
  TaskSendList(list, kTaskMsgKill, limit < 1 ? 0 : static_cast<uint32_t>(limit));
  return in.at;
}

// ---- Effect-script tasks (86/1, 86/2)

// The new task obeys the current kill code, belongs to the owner and runs the code from this
// script's program; both results the task or 0.
uint32_t* started(const SeqCmd& cmd, EftScript* task, const uint32_t* owner, const uint32_t* code, uint32_t* next) {
  // When no task could be started the fields are skipped, but the result is still written, so the
  // script reads 0 and continues behind the inline words.
  if (task != nullptr) {
    task->code = static_cast<int32_t>(GameSysWork.kill_code);
    EftScriptSetOwner(task, fighter_at(owner));
    task->program_base = PkgDataPtr(cmd.context, 0);
    // The inline code word is an offset into the script's package. It is turned into an address
    // here, and thread 0 of the new task begins there.
    task->threads[0]->r[kEftPc] = static_cast<int32_t>(SeqWordOf(PkgDataPtr(cmd.context, *code)));
  }
  SeqSetResult(cmd.thread, SeqWordOf(task));
  return next;
}

uint32_t* script_start_models(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // The code offset is the first word behind the operands and is only read in started; the four
  // start values follow it, hence the reader begins one word later.
  const uint32_t* code = ops.next;
  SeqInline in{ops.next + 1};
  const int32_t n = in.word(), c = in.word(), k = in.word(), list = in.word();
  EftScript* task = EftScriptStartBound(reinterpret_cast<ModelInstance*>(*ops.op[0]), n, c, k, list);
  return started(cmd, task, ops.op[1], code, in.at);
}

// Same inline layout as script_start_models, but there is no model operand, so operand 0 is the
// owner.
uint32_t* script_start(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const uint32_t* code = ops.next;
  SeqInline in{ops.next + 1};
  const int32_t n = in.word(), m = in.word(), k = in.word(), list = in.word();
  return started(cmd, EftScriptStart(n, m, k, list), ops.op[0], code, in.at);
}

// ---- A task's bindings and clocks (86/3, 86/4, 86/27)

EftScript* task_at(const uint32_t* operand) { return reinterpret_cast<EftScript*>(*operand); }
const EftBinding* template_at(const uint32_t* operand) { return reinterpret_cast<const EftBinding*>(*operand); }

// Every binding of task A a copy of template B: r21 the low byte of the answer, 0 for a null
// task or template.
uint32_t* script_anim(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  EftScript* task = task_at(ops.op[0]);
  const EftBinding* tmpl = template_at(ops.op[1]);
  const int bound = task != nullptr && tmpl != nullptr ? EftBindLike(task, tmpl) : 0;
  // Just the low byte counts: an answer of 0x100 would leave r21 at 0.
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(bound) & 0xFF;
  return ops.next;
}

// Binding w of task A on the next sub-model of model B, a copy of template C: r21 1 when
// bound, else 0 (a failed binding ends the task).
uint32_t* script_model(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  SeqInline in{ops.next};
  // Read before the null tests, so that the returned position lies behind the index word whether
  // or not a binding is made.
  const int32_t index = in.word();
  EftScript* task = task_at(ops.op[0]);
  auto* model = reinterpret_cast<ModelInstance*>(*ops.op[1]);
  const EftBinding* tmpl = template_at(ops.op[2]);
  const bool given = task != nullptr && model != nullptr && tmpl != nullptr;
  // A null operand skips the call and gives the same 0 as a failed binding, so r21 alone does not
  // tell the two apart.
  cmd.thread->r[kSeqCondition] = given && EftBindSubModel(task, index, model, tmpl) != 0 ? 1 : 0;
  return in.at;
}

uint32_t* record_anim(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  EftClockStartOn(task_at(ops.op[0]), SeqInt(ops.op[1]), reinterpret_cast<const void*>(*ops.op[2]));
  return ops.next;
}

uint32_t* fighter_owner_id(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const FighterObject* fighter = fighter_at(ops.op[0]);
  cmd.thread->r[kSeqResult] = fighter != nullptr ? static_cast<uint32_t>(ChrOwnerId(fighter)) : 0;
  // Separates a null fighter from an owner id of 0, since the result register is 0 in both cases.
  cmd.thread->r[kSeqCondition] = fighter != nullptr ? 1 : 0;
  return ops.next;
}

// ---- Resource sets (86/8-12)

uint32_t* resset_acquire(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(EftResSetAcquire(SeqInt(ops.op[0]))));
  return ops.next;
}

uint32_t* resset_load(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const InlineName name = inline_name(cmd, ops.next);
  // The set is named by its address, the kind of value resset_acquire returns, whereas
  // resset_release, resset_data and resset_find take an integer.
  EftResSetLoad(reinterpret_cast<EftResourceSet*>(*ops.op[0]), *ops.op[1], name.text);
  return name.next;
}

uint32_t* resset_release(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  EftResSetRelease(SeqInt(ops.op[0]));
  return ops.next;
}

uint32_t* resset_data(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqSetResult(cmd.thread, SeqWordOf(EftResDict(SeqInt(ops.op[0]), *ops.op[1])));
  return ops.next;
}

uint32_t* resset_find(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const InlineName name = inline_name(cmd, ops.next);
  SeqSetResult(cmd.thread, SeqWordOf(EftResTexFind(SeqInt(ops.op[0]), *ops.op[1], name.text)));
  return name.next;
}

// ---- Template records and listener slots (86/14-16)

uint32_t* record_new(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  // Peeks at the selector without moving on, which is why the return adds one word. Selector 0
  // builds a record from the model in operand 1; selector 1 stores 0 in operand 0 and ignores the
  // model.
  const int32_t selector = SeqInt(ops.next);
  if (selector < 0 || selector > 1) SeqFatal(cmd.context, cmd.pc, "unknown record selector");
  const auto* model = reinterpret_cast<ModelInstance*>(*ops.op[1]);
  *ops.op[0] = selector == 0 ? SeqWordOf(EftBindingBuild(const_cast<ModelInstance*>(model), 0)) : 0;
  return ops.next + 1;
}

uint32_t* record_free(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // A zero word, as record_new leaves for selector 1, is skipped.
  if (*ops.op[0] != 0) EftBindingFree(reinterpret_cast<EftBinding*>(*ops.op[0]));
  return ops.next;
}

uint32_t* model_slot_clear(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  EftSlotRemove(SeqInt(ops.op[0]));
  return ops.next;
}

// ---- A node over the ground (86/20)

constexpr int kPositionRow = 12;

uint32_t* fighter_node_ground(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  ModelInstance* model = model_of(fighter_at(ops.op[0]));
  const float* node = model != nullptr ? MdlNodeMatrix3(model, SeqInt(ops.op[1])) : nullptr;
  SdkVec3* out = SeqVec(ops.op[2]);
  // Without a fighter, model, node matrix or output vector the command does nothing, and the
  // output keeps its old contents.
  if (node == nullptr || out == nullptr) return ops.next;
  // The matrix keeps its translation in elements 12 to 14. The output takes x and z from there and
  // replaces y with the ground height found at that position.
  const SdkVec3 position{node[kPositionRow], node[kPositionRow + 1], node[kPositionRow + 2]};
  *out = {position.x, StgColGroundHeight(&position), position.z};
  return ops.next;
}

// ---- Handle tables (86/24)

uint32_t* id_table(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  SeqInline in{ops.next};
  const int32_t selector = in.word(), bank = in.word();
  switch (selector) {
    case 0:
      // Operand 1 is the value that case 1 later looks up, operand 0 the handle stored for it. An
      // answer of 0 stops the game.
      if (EftHandleAdd(*ops.op[1], *ops.op[0], bank) == 0) {
        SeqFatal(cmd.context, cmd.pc, "handle already in its table or the table full");
      }
      break;
    // Here operand 0 is the destination and is overwritten with the answer.
    case 1: *ops.op[0] = EftHandleFind(*ops.op[1], bank); break;
    case 2: EftHandleRemove(*ops.op[0], bank); break;
    default: SeqFatal(cmd.context, cmd.pc, "unknown handle table selector");
  }
  return in.at;
}

// ---- Models for effects (86/25, 86/26)

constexpr uint32_t kWithKeyframes = 0x8;
constexpr uint32_t kWithTextureMotion = 0x200;
constexpr uint32_t kModelCreateFlag = 0x1;

uint32_t* model_new(const SeqCmd& cmd) {
  const SeqOperands<2> ops(cmd);
  const InlineName name = inline_name(cmd, ops.next);
  uint32_t flags = *ops.op[1];
  void* keyframes = (flags & kWithKeyframes) != 0 ? BamFind(name.text, 0) : nullptr;
  void* texture_motion = (flags & kWithTextureMotion) != 0 ? TuvFind(name.text, 0, 0) : nullptr;
  // These two bits are requests to this command and are not passed on to MdlCreate. For example,
  // 0x20A looks up both files, drops to 0x2 here and reaches MdlCreate as 0x3 with the create
  // flag.
  flags &= ~(kWithKeyframes | kWithTextureMotion);
  ModelInstance* model = MdlCreate(name.text, SeqInt(ops.op[0]), flags | kModelCreateFlag);
  // Model, keyframes and texture motion share one inline name. If no model was made, the looked-up
  // entries are dropped and the script gets 0.
  if (model != nullptr) {
    model->keyframes = static_cast<ResEntry*>(keyframes);
    model->texture_motion = static_cast<ResEntry*>(texture_motion);
  }
  SeqSetResult(cmd.thread, SeqWordOf(model));
  return name.next;
}

uint32_t* mil_find(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  const InlineName name = inline_name(cmd, ops.next);
  SeqSetResult(cmd.thread, SeqWordOf(MilFind(name.text, *ops.op[0])));
  return name.next;
}

// ---- The effect random generator and kills (86/30, 31, 98, 99)

uint32_t* rand_int(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  const int32_t value = EftRandInt(SeqInt(ops.op[1]), SeqInt(ops.op[2]));
  *ops.op[0] = static_cast<uint32_t>(value);
  // r21 receives the draw too, so a script can branch on it directly.
  cmd.thread->r[kSeqCondition] = static_cast<uint32_t>(value);
  return ops.next;
}

uint32_t* rand_float(const SeqCmd& cmd) {
  const SeqOperands<3> ops(cmd);
  const float value = effect_rand(SeqFloat(ops.op[1]), SeqFloat(ops.op[2]));
  // Stores the float's bit pattern in the operand word. An assignment would convert the number
  // instead: 0.5 would become 0 rather than 0x3F000000.
  memcpy(ops.op[0], &value, sizeof value);
  return ops.next;
}

uint32_t* kill_owner(const SeqCmd& cmd) {
  const SeqOperands<1> ops(cmd);
  // Passes the operand on as an address, not as the owner id that kill_msg derives with
  // ChrOwnerId.
  EftKillByOwner(reinterpret_cast<void*>(*ops.op[0]));
  return ops.next;
}

uint32_t* kill_all(const SeqCmd& cmd) {
  // The operand's value is ignored; it is decoded only to find where the next command begins.
  const SeqOperands<1> ops(cmd);
  EftKillAll();
  return ops.next;
}

// The first number of a row is the n of the 86/n in the section headings.
constexpr SeqSubRow kRows[] = {
    {0, 0, kill_msg},             {1, 0, script_start_models}, {2, 0, script_start},
    {3, 0, script_anim},          {4, 0, script_model},        {7, 0, fighter_owner_id},
    {8, 0, resset_acquire},       {9, 0, resset_load},         {10, 0, resset_release},
    {11, 0, resset_data},         {12, 0, resset_find},        {14, 0, record_new},
    {15, 0, record_free},         {16, 0, model_slot_clear},   {20, 0, fighter_node_ground},
    {24, 0, id_table},            {25, 0, model_new},          {26, 0, mil_find},
    {27, 0, record_anim},         {30, 0, rand_int},           {31, 0, rand_float},
    {98, 0, kill_owner},          {99, 0, kill_all},
};
constexpr SeqSubTable kTable = SeqSubTableOf(kRows);

}  // namespace

// The handlers in the table do not jump: each returns the position behind its own operands and
// inline words. A handler that reads one word too few or too many would make the script continue
// in the middle of data.
extern "C" uint32_t* SeqGroupEffectTasks(SeqContext* context, SeqThread* thread, uint32_t* pc) {
  return SeqRunSub(kTable, context, thread, pc);
}
