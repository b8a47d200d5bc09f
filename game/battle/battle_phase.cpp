#include "battle/battle_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"

namespace {

constexpr int kPhaseList = 2;
constexpr uint32_t kPhaseWorkBytes = 8;
constexpr int32_t kMainStateAfterWireless = 6;

// The end of a wireless battle: when the state loop has nothing to run next, the main loop
// ends.
void phase4_step() {
  if (GameSysWork.main_state == kMainStateAfterWireless) GameSysWork.main_loop_word = -1;
}

}  // namespace

extern "C" {

int BtlPhaseTaskStart(void) {
  uint32_t* work =
      static_cast<uint32_t*>(TaskCreate(kPhaseList, BtlPhaseTaskHandler, kPhaseWorkBytes));
  if (work != nullptr) work[0] = kTaskStarting;
  return 0;
}

int BtlPhaseTaskHandler(void* work, uint32_t message) {
  uint32_t* state = static_cast<uint32_t*>(work);
  if (message == kTaskStep) {
    if (*state == kTaskStarting) {
      *state = kTaskRunning;
    } else if (*state == kTaskEnding) {
      *state = kTaskDeleteNow;
    } else if (*state == kTaskDeleteNow) {
      TaskDelete(work);
    }
    return 0;
  }
  if ((message & kTaskBattlePhase) != 0 && GameBattle.flow_phase == kFlowPhaseLeavingNetPlay) {
    phase4_step();
    return 1;
  }
  return 0;
}

}  // extern "C"
