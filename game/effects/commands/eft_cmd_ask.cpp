// Command 30: the running effects on a task list asked a question through the effect message.
// While the message is being sent a handler answers (2) or takes the asker's value (5); one
// ask at a time, so an ask made while another is under way answers 0 and sends nothing.
#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/commands/eft_cmd_cells.h"
#include "effects/system/eft_kills.h"
#include "script/seq_records.h"

namespace {

enum AskPhase : uint32_t { kIdle, kAsked, kAnswered, kOffered, kTaken };

// The phase and the answer (phases 1-2) or the asker's value (3-4).
struct EftAskState {
  uint32_t phase, value;
};
EftAskState ask_state;

// Code A, id B (1 and 4: fighter B's owner id), list C; 3 and 4 offer value D. 0 and 1 answer
// (1, the answer) when a handler answered, 3 and 4 1 when one took the value; else 0.
uint32_t* ask(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  const bool offer = sub >= 3;
  const eft_cmd::Instr in = eft_cmd::fetch(context, thread, pc, caller, offer ? 4 : 3);
  uint32_t first = 0, second = 0;
  if (ask_state.phase == kIdle) {
    ask_state.phase = offer ? kOffered : kAsked;
    if (offer) ask_state.value = *in.cells[3];
    GameSysWork.kill_code = *in.cells[0];
    GameSysWork.kill_target =
        sub == 1 || sub == 4 ? static_cast<uint32_t>(ChrOwnerId(eft_cmd::fighter_at(in.cells[1]))) : *in.cells[1];
    GameSysWork.msg_owner = nullptr;
    TaskSendList(EftInt(in.cells[2]), kTaskMsgKill, 0);
    if (ask_state.phase == (offer ? kTaken : kAnswered)) first = 1, second = ask_state.value;
    ask_state.phase = kIdle;
  }
  *EftCmdResultReg(thread, kSeqCondition, caller) = first;
  if (!offer) *EftCmdResultReg(thread, kSeqResult, caller) = second;
  return in.next;
}

}  // namespace

extern "C" uint32_t* EftCmdAsk(void* context, void* thread, uint32_t* pc, uint32_t sub, int caller) {
  if (sub <= 1 || sub == 3 || sub == 4) return ask(context, thread, pc, sub, caller);
  if (sub != 2 && sub != 5) return EftCmdMalformed(context, pc, caller, "unknown sub-code of effect command 30");
  uint32_t* a = nullptr;
  uint32_t* next = EftCmdOperand(context, thread, &a, pc, caller);
  if (sub == 2) {
    if (ask_state.phase == kAsked) ask_state.phase = kAnswered, ask_state.value = *a;
    return next;
  }
  // 5: the asker's value through A, for every handler that asks for it.
  if (ask_state.phase == kOffered) ask_state.phase = kTaken;
  const bool taken = ask_state.phase == kTaken;
  if (taken) *a = ask_state.value;
  *EftCmdResultReg(thread, kSeqCondition, caller) = taken;
  return next;
}
