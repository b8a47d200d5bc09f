#include "battle/battle_flow.h"

#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"

namespace {

constexpr int kFlowList = 2;
constexpr uint32_t kFlowWorkBytes = 8;
constexpr int32_t kMainStateAfterWireless = 6;

}  // namespace

extern "C" {

int BtlFlowStart(void) {
  uint32_t* work = static_cast<uint32_t*>(TaskCreate(kFlowList, BtlFlowTask, kFlowWorkBytes));
  if (work != nullptr) work[0] = kTaskStarting;
  return 0;
}

int BtlFlowTask(void* work, uint32_t message) {
  if ((message & kTaskBattlePhase) != 0 && GameBattle.flow_phase == kFlowPhaseLeavingNetPlay) {
    BtlNetLeave(0);
    return 1;
  }
  // The states move on steps only: other broadcasts never delete the task under their sender.
  if (message != kTaskStep) return 0;
  uint32_t* state = static_cast<uint32_t*>(work);
  if (*state == kTaskStarting) {
    *state = kTaskRunning;
  } else if (*state == kTaskEnding) {
    *state = kTaskDeleteNow;
  } else if (*state == kTaskDeleteNow) {
    TaskDelete(work);
  }
  return 0;
}

void BtlSetPhase(int32_t phase) {
  GameBattle.flow_phase = phase;
  TaskBroadcast(kTaskBattlePhase);
}

void BtlNetLeave(int32_t) {
  if (GameSysWork.main_state == kMainStateAfterWireless) GameSysWork.main_loop_word = -1;
}

}  // extern "C"
