// Opcode 3: child instances, binding the instance's models, stepping tasks, passing values
// into another instance's registers, task signals, colour clocks and flag words.
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/script/eft_bindings.h"
#include "effects/script/eft_ops.h"

namespace {

// The only message number this opcode sends; the target and the code travel beside it in
// GameSysWork, see send().
constexpr uint32_t kSignalMessage = 0x1000;

// Operands hold 32-bit words, not host pointers, so each address goes through EftAddress first. A
// zero word is an ordinary input for a script, which is why most callers test the result before
// using it.
template <typename T>
T* pointer(const uint32_t* operand) {
  return reinterpret_cast<T*>(EftAddress(*operand));
}

// A started child runs the parent's program from the label, for the parent's owner.
uint32_t* started(const EftOp& op, EftScript* child, uint32_t* label) {
  // The label is returned on failure too: both callers add 4 to it, so the parent goes on behind
  // the same words whether or not a child was started.
  if (child == nullptr) {
    EftSetResults(op, 0);
    return label;
  }
  EftScript* parent = op.instance;
  // The label word lies in the parent's program, so it is resolved against the parent; the child
  // has no program of its own until the lines below.
  child->threads[0]->r[kEftPc] = static_cast<int32_t>(EftWordOf(EftLabel(parent, label)));
  child->owner = parent->owner;
  child->owner_id = parent->owner_id;
  child->program_base = parent->program_base;
  child->code = parent->code;
  // The two result registers differ here: the first says whether a child exists, the second holds
  // its address for later rows that take an instance, such as pass_values. On failure both are 0.
  EftReg(op, kEftResult) = 1;
  EftReg(op, kEftResult2) = static_cast<int32_t>(EftWordOf(child));
  return label;
}

// After the model operand come four words: the label, then three numbers handed to the start call.
uint32_t* start_bound(const EftOp& op) {
  uint32_t* model = nullptr;
  uint32_t* label = EftOp1(op, &model);
  EftScript* child = EftScriptStartBound(pointer<ModelInstance>(model), static_cast<int32_t>(label[1]),
                                         static_cast<int32_t>(label[2]), 0, static_cast<int>(label[3]));
  return started(op, child, label) + 4;
}

// The same four words as start_bound, but with no operand before them, so the label is the word
// right after the opcode.
uint32_t* start_plain(const EftOp& op) {
  uint32_t* label = op.pc + 1;
  EftScript* child = EftScriptStart(static_cast<int32_t>(label[1]), static_cast<int32_t>(label[2]), 0,
                                    static_cast<int>(label[3]));
  return started(op, child, label) + 4;
}

// A null instance or template gives result 0 without calling EftBindLike, so a script can test the
// outcome with a jump on the result register.
uint32_t* bind_like(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* next = EftOp2(op, &a, &b);
  EftScript* target = pointer<EftScript>(a);
  const EftBinding* tmpl = pointer<const EftBinding>(b);
  EftSetResult(op, target != nullptr && tmpl != nullptr ? EftBindLike(target, tmpl) : 0);
  return next;
}

uint32_t* bind_sub_model(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* d = nullptr;
  uint32_t* next = EftOpNext(op, &d, EftOp3(op, &a, &b, &c));
  EftScript* target = pointer<EftScript>(a);
  ModelInstance* model = pointer<ModelInstance>(c);
  const EftBinding* tmpl = pointer<const EftBinding>(d);
  const int32_t index = EftInt(b);
  // An index past the bindings is refused with the instance kept; any other failure frees it.
  const bool given = target != nullptr && model != nullptr && tmpl != nullptr && index >= 0 &&
                     index < target->binding_count;
  // A refusal by these checks and a failed bind both leave 0, but only the failed bind has freed
  // the target, so `given` is needed to tell them apart.
  const int bound = given ? EftBindSubModel(target, index, model, tmpl) : 0;
  // When the freed instance is this one, nothing of it runs on.
  if (given && bound == 0 && target == op.instance) return nullptr;
  EftSetResult(op, bound);
  return next;
}

uint32_t* step_task(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* next = EftOp1(op, &x);
  if (void* task = pointer<void>(x); task != nullptr) TaskStep(task);
  return next;
}

// Only the target's own threads and their 33 registers are written.
uint32_t* pass_values(const EftOp& op) {
  // A is the target instance, B the first of `count` consecutive words to copy. The word after
  // them packs the range: 0x00030501 means thread 1, first register 5, count 3, so b[0] to b[2]
  // land in registers 5 to 7.
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  EftScript* target = pointer<EftScript>(a);
  const uint32_t thread = *w & 0xFF, first = (*w >> 8) & 0xFF, count = (*w >> 16) & 0xFF;
  if (target == nullptr || thread >= static_cast<uint32_t>(target->thread_count) ||
      first + count > kEftScriptRegisters) {
    // A range that does not fit is dropped whole, never cut short, and the packed word is still
    // stepped over.
    return w + 1;
  }
  int32_t* regs = target->threads[thread]->r;
  for (uint32_t i = 0; i < count; ++i) regs[first + i] = static_cast<int32_t>(b[i]);
  return w + 1;
}

// Target and code are globals that each send overwrites, so both must be written before
// TaskSendList runs. A null fighter gives target 0, and a limit of zero or less is sent as 0.
void send(const FighterObject* fighter, uint32_t code, uint32_t list, int32_t limit) {
  GameSysWork.kill_target = fighter != nullptr ? static_cast<uint32_t>(ChrOwnerId(fighter)) : 0;
  GameSysWork.kill_code = code;
  TaskSendList(static_cast<int>(list), kSignalMessage, limit > 0 ? static_cast<uint32_t>(limit) : 0);
}

// Code, list and limit are all fixed words in the program here.
uint32_t* signal_word(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* w = EftOp1(op, &x);
  send(pointer<const FighterObject>(x), w[0], w[1], static_cast<int32_t>(w[2]));
  return w + 3;
}

// Unlike signal_word, the code comes from operand B, so a script can compute it; only list and
// limit follow as words.
uint32_t* signal_operand(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  send(pointer<const FighterObject>(a), *b, w[0], static_cast<int32_t>(w[1]));
  return w + 2;
}

uint32_t* start_clock(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* c = nullptr;
  uint32_t* next = EftOp3(op, &a, &b, &c);
  EftClockStartOn(pointer<EftScript>(a), EftInt(b), pointer<const void>(c));
  return next;
}

// Leaves the first result register alone, so a test made earlier can still be jumped on. The
// address goes where a started child's address would.
uint32_t* self(const EftOp& op) {
  EftReg(op, kEftResult2) = static_cast<int32_t>(EftWordOf(op.instance));
  return op.pc + 1;
}

// A holds the address of the word, B the mask. With the word at 1100 and the mask 0110 in binary,
// modes 0 to 3 store 0110, 1110, 1000 and 1010; mode 4 stores nothing and gives 0100 as the
// result.
uint32_t* flag_word(const EftOp& op) {
  uint32_t* a = nullptr;
  uint32_t* b = nullptr;
  uint32_t* w = EftOp2(op, &a, &b);
  uint32_t* word = pointer<uint32_t>(a);
  if (word == nullptr) return w + 1;
  switch (*w) {
    case 0: *word = *b; break;
    case 1: *word |= *b; break;
    case 2: *word &= ~*b; break;
    case 3: *word ^= *b; break;
    // The result is the masked bits, not 0 or 1. A mask with bit 31 can make it negative, so test
    // it for non-zero rather than for positive.
    case 4: EftSetResult(op, static_cast<int32_t>(*word & *b)); break;
    default: break;
  }
  return w + 1;
}

// The middle column is 0 throughout because no handler here reads op.arg.
constexpr EftSubRow kChildRows[] = {
    {0, 0, start_bound},  {1, 0, start_plain},  {2, 0, bind_like},      {3, 0, bind_sub_model},
    {4, 0, step_task},    {5, 0, pass_values},  {6, 0, signal_word},    {7, 0, signal_operand},
    {8, 0, start_clock},  {9, 0, self},         {10, 0, flag_word},
};
constexpr EftSubTable kChildTable = EftSubTableOf(kChildRows);

}  // namespace

uint32_t* EftOpChildren(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kChildTable, instance, thread, pc);
}
