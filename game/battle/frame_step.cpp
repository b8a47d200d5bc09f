/*
 * Runs one battle frame as a fixed series of passes over the fighters. Preparation and volume
 * timing walk the team lists; the later passes walk the object slots. Each pass finishes for every
 * object before the next starts, so a fighter is not tested against others that are still a pass
 * behind.
 */
#include "battle/frame_step.h"

#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/body_push.h"
#include "battle/chr_battle_counters.h"
#include "battle/chr_combo.h"
#include "battle/events/event_driver.h"
#include "battle/four_player_countdown.h"
#include "battle/hits/clash_pass.h"
#include "battle/hits/melee_pass.h"
#include "battle/motion_step.h"
#include "battle/net/net_records.h"
#include "battle/pair_event.h"
#include "battle/shots/attack_pass.h"
#include "battle/shots/shot_prepare.h"
#include "battle/shots/shot_task.h"
#include "fighters/chr_face_data.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_movement.h"
#include "fighters/chr_placement.h"
#include "fighters/chr_slots.h"
#include "fighters/hit_set.h"
#include "network/adhoc_link.h"
#include "render3d/view/battle_camera.h"
#include "secondary_motion/chain_system.h"

namespace {

constexpr uint32_t kRemoved = 0x80;
constexpr int32_t kShotsCameraMode = 13;

// Every live object in play of the four team lists, in list order.
template <typename Visit>
void each_listed(Visit visit) {
  for (int32_t team = 0; team < kTeamLists; ++team) {
    // The link is read after the visit, so a visit must not free its node.
    for (TeamListNode* node = ChrTeamFirstNode(team); node != nullptr; node = node->next) {
      FighterObject* f = node->object;
      if (f != nullptr && (f->state_flags & kRemoved) == 0 && ChrInPlay(f) != 0) visit(f);
    }
  }
}

// Every object in play of slots 0-11.
template <typename Visit>
void each_slot(Visit visit) {
  for (int32_t slot = 0; slot < kObjectSlots; ++slot) {
    FighterObject* f = ChrGetBySlot(slot);
    if (f != nullptr && ChrInPlay(f) != 0) visit(f);
  }
}

// The volumes' timing and the battle counters run only for a fighter free of every stop.
void volumes_ground_and_counters(FighterObject* f) {
  if (BtlIsActive(f, 1) != 0) {
    HitSetTick(&f->attack_set);
    HitSetStorePositions(&f->attack_set);
    ChrSaveVolumePositions(f);
  }
  // The ground probe and the blink also run for a stopped fighter, unlike the timing and counters
  // around them.
  ChrProbeGround(f);
  if (BtlIsActive(f, 1) != 0) ChrTickBattleCounters(f);
  ChrBlinkTick(f);
}

// Shots are prepared unless a stop counter runs, which only the camera's mode 13 or a
// four-player battle's event of kind 2 overrides.
bool shots_take_part(bool stopped) {
  if (!stopped) return true;
  const BattleCamera* cam = CamGetBattle();
  if (cam != nullptr && cam->mode == kShotsCameraMode) return true;
  return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0 && GameEventBlock.event.kind == 2;
}

}  // namespace

extern "C" void BtlFrameStep(void) {
  // Taken once before anything changes, so all fighters of the frame get the same answer.
  const bool prepare_shots = shots_take_part(BtlAnyStopCounter() != 0);
  BtlCountdownStep();
  const bool linked = GameBattle.game_mode == kGameModeWireless && AdhocGetLinkKind() == 2;
  // Received states go in first, so every later pass works on them.
  if (linked) each_slot([](FighterObject* f) { ChrNetApplyState(f); });
  each_listed([prepare_shots](FighterObject* f) {
    if (prepare_shots) ChrShotsFramePrepare(f);
    volumes_ground_and_counters(f);
  });
  // By now the previous loop has handled all listed objects, so volume positions are saved before
  // any motion step.
  each_slot([](FighterObject* f) {
    ChrMotionStep(f);
    ChrTouchGround(f);
  });
  ChainUpdateAll();
  ChrBodyPushPass();
  ShotFrameHook();
  each_slot(ChrResolveStageCollision);
  // Needs the stage collisions of all slots resolved; the relative directions follow it.
  BtlUpdateFightersCentre();
  each_slot(ChrUpdateRelativeDir);
  BtlAttackPassAll();
  each_slot(BtlClashPass);
  each_slot(BtlMeleePass);
  each_slot(ChrComboCheck);
  BtlEventFrame();
  // Bit 0x100 lasts through all passes above and is dropped only here, unless bit 0x8000 of the
  // other status word keeps it.
  each_slot([](FighterObject* f) {
    if ((f->status[kFighterStatus532] & 0x8000) == 0) f->status[kFighterStatus564] &= ~0x100u;
  });
  // Comes last, after every pass of the frame has run.
  if (linked) BtlSendHeldFighters();
}
