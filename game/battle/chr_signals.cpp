/*
 * Sends battle signals by filling fields of the shared GameSysWork and then broadcasting. The
 * fields must be written before the broadcast, and the next signal of the same kind overwrites
 * them.
 */
#include "battle/chr_signals.h"

#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "effects/system/eft_listeners.h"

namespace {

constexpr uint32_t kBattleEventMessage = 0x200, kNoticeMessage = 0x4000;

}  // namespace

extern "C" {

// The last argument is ignored, so the 1 passed by ChrCycleOpponent has no effect.
void ChrSignalEvent(FighterObject* fighter, uint32_t a, uint32_t b, uint32_t code, uint32_t) {
  GameSysWork.msg_owner = fighter;
  GameSysWork.kill_target = a;
  GameSysWork.kill_code = b;
  EftSlotBroadcast(code);
}

void BtlBroadcastNotice(int32_t code, int32_t player) {
  GameSysWork.task_message.code = static_cast<uint32_t>(code);
  GameSysWork.task_message.value = static_cast<uint32_t>(player);
  TaskBroadcast(kNoticeMessage);
}

void BtlPostEvent(int32_t a, int32_t b, int32_t c) {
  int32_t* block = GameSysWork.msg_int;
  block[0] = a;
  block[1] = b;
  block[2] = c;
  // Zeroed so that no values from an earlier use of the block go out with this event.
  block[3] = 0;
  block[4] = 0;
  TaskBroadcast(kBattleEventMessage);
}

int32_t ChrCommitNotify(FighterObject*, int32_t, int32_t, int32_t) { return 1; }
int32_t ChrCommitDoneNotify(FighterObject*) { return 1; }
int32_t ChrResetNotify(FighterObject*) { return 1; }

}  // extern "C"
