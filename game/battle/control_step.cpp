/*
 * Runs the fighter's timers, vitals and triggers, settles its opponent, and then lets the
 * selection chain choose an action. Selection comes last, so it sees the state and opponent left
 * by the earlier calls. The chosen action is only stored in the fighter with a change mark.
 */
#include "battle/control_step.h"

#include "battle/attach/attach_dash.h"
#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/btl_vitals_step.h"
#include "battle/chr_action_triggers.h"
#include "battle/chr_color_flash.h"
#include "battle/chr_opponents.h"
#include "core/spine/pause.h"
#include "fighters/chr_boost_mode.h"
#include "fighters/chr_select_action.h"
#include "fighters/chr_status.h"

namespace {

constexpr uint32_t kRemoved = 0x80;
constexpr uint32_t kNewAction = 0x1000000;     // +540: the action changed in this step
constexpr uint32_t kRestartAction = 0x10000000;  // +532: the same action starts again

// The selection chain's answer becomes the current action, the old one kept in +1520.
void take_selection(FighterObject* f) {
  // The mark is cleared on each selection, so it tells of this one only; a step that skips
  // selection leaves it standing.
  f->status[kFighterStatus540] &= ~kNewAction;
  const int32_t action = ChrSelectAction(f);
  if (action == -1) return;
  const bool restart = (f->status[kFighterStatus532] & kRestartAction) != 0;
  if (action == f->action && !restart) return;
  f->previous_action = f->action;
  f->action = action;
  f->status[kFighterStatus540] |= kNewAction;
  // At -1 the committed action no longer equals the restarted one, which would otherwise look
  // already committed.
  if (restart) f->committed_action = -1;
}

}  // namespace

extern "C" void ChrControlStep(FighterObject* f) {
  if (f == nullptr || (f->state_flags & kRemoved) != 0 || GamePause.value != 0) return;
  ChrBoostTick(f);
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
  if (BtlIsActive(f, 0) != 0) take_selection(f);
}
