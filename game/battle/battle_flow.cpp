#include "battle/battle_flow.h"

#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "network/adhoc_control.h"
#include "network/net_session.h"
#include "sdk/thread.h"

namespace {

constexpr int kFlowList = 2;
constexpr uint32_t kFlowWorkBytes = 8;
constexpr int32_t kMainStateAfterWireless = 6;
constexpr int32_t kRequestGiveUp = 13;
constexpr int32_t kGiveUpTries = 301;
constexpr uint32_t kGiveUpSleep = 20000;  // microseconds

bool scene_is(int32_t a, int32_t b) { return GameBattle.scene_code == a || GameBattle.scene_code == b; }

// The end of the wireless session: the links down, the control layer given up on (it answers
// 0 once disconnected), ad hoc play shut down and the options and speed handed back.
void end_session() {
  NetTakeLinksDown();
  for (int32_t i = 0; i < kGiveUpTries; ++i) {
    sceKernelDelayThread(kGiveUpSleep);
    if (AdhocCtlRequest(kRequestGiveUp) == 0) break;
  }
  AdhocShutdown();
  NetRestoreOwnOptions();
  NetRestoreSpeed();
}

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
  if (GameBattle.game_mode == kGameModeWireless) {
    if (scene_is(0, 12)) {
      end_session();
    } else if (scene_is(5, 29)) {
      if (GameNetSession.exchanged == 1) NetRestoreOwnOptions();
      NetRestoreSpeed();
    }
  }
  if (GameSysWork.main_state == kMainStateAfterWireless) GameSysWork.main_loop_word = -1;
}

}  // extern "C"
