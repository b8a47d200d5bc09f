#include "battle/control_step.h"

#include "battle/attach/attach_dash.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals_step.h"
#include "battle/chr_action_triggers.h"
#include "battle/chr_color_flash.h"
#include "battle/chr_opponents.h"
#include "core/spine/pause.h"
#include "fighters/chr_status.h"

namespace {

constexpr uint32_t kRemoved = 0x80;

}  // namespace

extern "C" void ChrControlStep(FighterObject* f) {
  if (f == nullptr || (f->state_flags & kRemoved) != 0 || GamePause.value != 0) return;
  ChrStatusExpire(f);
  BtlVitalsStep(f);
  ChrColorFlashTick(f);
  AttachDashStep(f);
  ChrActionTriggers(f);
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0) {
    ChrCycleOpponent(f);
  } else {
    ChrSkipBeatenOpponent(f);
  }
  ChrAssignOpponents(f);
}
