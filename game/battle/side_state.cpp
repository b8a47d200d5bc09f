#include "battle/side_state.h"

#include "battle/battle_state.h"

namespace {

constexpr uint32_t kTimerHeld = 0x1;

}  // namespace

extern "C" {

void SideTimersHold(void) {
  GameBattle.side_results[0].flags |= kTimerHeld;
  GameBattle.side_results[1].flags |= kTimerHeld;
}

int32_t BtlSideStateWord(int32_t n) { return n == 0 ? GameBattle.no_draw : 0; }

}  // extern "C"
