/*
 * Passes the press log and its position in GameEventBlock between consoles through state message
 * 6. One side sends and returns at once, the other blocks its thread while it polls.
 */
#include "fighters/rush_press_log.h"

#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "network/adhoc_link.h"
#include "network/adhoc_state_msg.h"
#include "sdk/string.h"
#include "sdk/thread.h"

namespace {

constexpr int32_t kTries = 130;
constexpr uint32_t kPause = 1000;

// Besides the object of its own player index, a console that is not the guest answers for one with
// a nonzero controller.
bool controls(const FighterObject* f) {
  return f->player == AdhocGetOwnIndex() || (AdhocIsGuest() == 0 && f->controller != 0);
}

}  // namespace

extern "C" {

int32_t ChrNetworkRush(void) { return GameBattle.game_mode == kGameModeWireless && AdhocGetLinkKind() == 2 ? 1 : 0; }

void ChrTakePressLog(FighterObject* f) {
  if (ChrNetworkRush() == 0) return;
  BtlEventBlock& b = GameEventBlock;
  if (controls(f)) {
    AdhocSendStateMsg6(b.event.log_position, b.event.press_log);
    return;
  }
  // At most 130 pauses of 1000 us, about 0.13 s in all.
  for (int32_t i = 0; i < kTries; ++i) {
    int32_t count = 0;
    if (AdhocTakeStateMsg6(&count, b.event.press_log) != 0) {
      b.event.log_position = count;
      return;
    }
    sceKernelDelayThread(kPause);
  }
  // No log came: the replay gets an empty one rather than whatever the block held.
  b.event.log_position = 0;
  memset(b.event.press_log, 0, sizeof b.event.press_log);
}

void ChrClearPressLogMessage(void) {
  if (ChrNetworkRush() != 0) AdhocClearStateMsg6();
}

}  // extern "C"
