/*
 * Clears, reloads or lowers one shared counter per call, depending on the four-player flag and on
 * whether the field is held.
 */
#include "battle/four_player_countdown.h"

#include "battle/battle_state.h"
#include "battle/pair_event.h"
#include "render3d/view/battle_camera.h"

namespace {

constexpr int32_t kHeld = 30, kTop = 999;

bool field_held() {
  const BattleCamera* cam = CamGetBattle();
  if (cam != nullptr && cam->mode != 3 && cam->mode != 4) return true;
  return GameEventBlock.event.kind != 0;
}

}  // namespace

extern "C" void BtlCountdownStep(void) {
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) == 0) {
    BtlFourPlayerCountdown = 0;
    return;
  }
  if (field_held()) {
    BtlFourPlayerCountdown = kHeld;
  } else if (BtlFourPlayerCountdown > 0) {
    const int32_t next = BtlFourPlayerCountdown - 1;
    // The cap acts after the decrement: 1001 or more falls to 999 at once.
    BtlFourPlayerCountdown = next > kTop ? kTop : next;
  }
}
