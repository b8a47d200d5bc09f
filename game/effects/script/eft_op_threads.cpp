// Opcode 1: inline text, listening for signals, the draw layer, sending a signal, instance
// flags, redirects and assertions; opcode 2: an effect signal by kind.
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/script/eft_animators.h"
#include "effects/script/eft_ops.h"
#include "effects/signals/eft_signals.h"
#include "effects/system/eft_kills.h"
#include "battle/battle_state.h"
#include "script/seq_vm.h"

namespace {

// These handlers change the running script's state through its registers and the instance flags,
// or send signals outwards. Listening is held in two registers, a code and a resolved program
// address, which the listen forms fill. A handler returns the next script address, or null after
// raising a fault. Signals go out either through fields of GameSysWork followed by a task message
// to this list, or through EftSpawnByKind.
constexpr int kSignalList = 18;

int32_t word_of(const uint32_t* address) { return static_cast<int32_t>(EftWordOf(address)); }

uint32_t* skip_text(const EftOp& op) { return SeqSkipText(op.pc + 1); }

// The label is resolved now and stored as an address word; the return value steps over the one
// label word.
uint32_t* listen(const EftOp& op, int32_t code, uint32_t* label) {
  EftReg(op, kEftListenCode) = code;
  EftReg(op, kEftSignalProgram) = word_of(EftLabel(op.instance, label));
  return label + 1;
}

uint32_t* listen_word(const EftOp& op) { return listen(op, static_cast<int32_t>(op.pc[1]), op.pc + 2); }

// The label's place depends on the operand's length, so it is taken from EftOp1.
uint32_t* listen_operand(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* label = EftOp1(op, &x);
  return listen(op, EftInt(x), label);
}

uint32_t* count_animators(const EftOp& op) {
  EftReg(op, kEftResult2) = EftAnimCount(&op.instance->animators);
  return op.pc + 1;
}

// The layer is shifted into place and then masked, so excess bits are dropped and the other flags
// survive.
uint32_t* set_layer(const EftOp& op) {
  op.instance->flags = (op.instance->flags & ~static_cast<uint32_t>(kEftLayerMask)) | ((op.pc[1] << 2) & kEftLayerMask);
  return op.pc + 2;
}

// The message itself carries none of the details, so the GameSysWork fields must be filled before
// TaskSendList. A null fighter gives target id 0.
uint32_t* send_signal(const EftOp& op) {
  uint32_t* fighter = nullptr;
  uint32_t* owner = nullptr;
  uint32_t* code = EftOp2(op, &fighter, &owner);
  const auto* target = reinterpret_cast<const FighterObject*>(EftAddress(*fighter));
  GameSysWork.kill_target = target != nullptr ? static_cast<uint32_t>(ChrOwnerId(target)) : 0;
  GameSysWork.kill_code = *code;
  GameSysWork.msg_owner = EftAddress(*owner);
  TaskSendList(kSignalList, kTaskMsgKill, 1);
  return code + 1;
}

// The machine's own fault bit is not the program's to set or clear.
uint32_t* edit_flags(const EftOp& op) {
  uint32_t* set = nullptr;
  uint32_t* clear = nullptr;
  uint32_t* next = EftOp2(op, &set, &clear);
  const uint32_t own = op.instance->flags & kEftFaulted;
  // Bits in both operands end up cleared, since the clear follows the set.
  op.instance->flags = (((op.instance->flags | *set) & ~*clear) & ~static_cast<uint32_t>(kEftFaulted)) | own;
  return next;
}

// Only the code is zeroed; the program address stays in its register.
uint32_t* stop_listening(const EftOp& op) {
  EftReg(op, kEftListenCode) = 0;
  return op.pc + 1;
}

// The target goes into the program counter register and any wait is dropped, while the returned
// address still just steps over the label.
uint32_t* redirect(const EftOp& op) {
  EftReg(op, kEftPc) = word_of(EftLabel(op.instance, op.pc + 1));
  EftReg(op, kEftWait) = 0;
  return op.pc + 2;
}

// The text follows the operand and is skipped when the value is non-zero; zero faults and returns
// null.
uint32_t* assertion(const EftOp& op) {
  uint32_t* x = nullptr;
  uint32_t* text = EftOp1(op, &x);
  if (*x == 0) {
    EftScriptFault(op.instance, "assertion failed");
    return nullptr;
  }
  return SeqSkipText(text);
}

constexpr EftSubRow kThreadRows[] = {
    {0, 0, skip_text},      {1, 0, listen_word},    {2, 0, listen_operand}, {3, 0, count_animators},
    {4, 0, set_layer},      {5, 0, send_signal},    {6, 0, edit_flags},     {7, 0, stop_listening},
    {8, 0, redirect},       {10, 0, assertion},
};
constexpr EftSubTable kThreadTable = EftSubTableOf(kThreadRows);

uint32_t* no_signal(const EftOp& op) { return op.pc + 1; }

// Three operands, then a word packing two halves: 0x00030012 passes kind 0x12 and the value 3. The
// kind's own data starts at w + 1, and EftSpawnByKind returns where the script goes on.
uint32_t* signal_by_kind(const EftOp& op) {
  uint32_t* target = nullptr;
  uint32_t* owner = nullptr;
  uint32_t* after_b = EftOp2(op, &target, &owner);
  uint32_t* data = nullptr;
  uint32_t* w = EftOpNext(op, &data, after_b);
  const auto* next = EftSpawnByKind(nullptr, static_cast<int32_t>(*w & 0xFFFF), *w >> 16, EftInt(target),
                                    reinterpret_cast<const FighterObject*>(EftAddress(*owner)),
                                    reinterpret_cast<ModelInstance*>(EftAddress(*data)), w + 1);
  // The null is also returned to the caller after the fault.
  if (next == nullptr) EftScriptFault(op.instance, "signal kind past the table");
  return const_cast<uint32_t*>(next);
}

constexpr EftSubRow kSignalRows[] = {{0, 0, no_signal}, {1, 0, signal_by_kind}};
constexpr EftSubTable kSignalTable = EftSubTableOf(kSignalRows);

}  // namespace

uint32_t* EftOpThreads(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kThreadTable, instance, thread, pc);
}

uint32_t* EftOpSignal(EftScript* instance, EftScriptThread* thread, uint32_t* pc) {
  return EftRunSub(kSignalTable, instance, thread, pc);
}
