/*
 * Resolves an attack that met a guard, writing the result into the HitContext and both fighters.
 * BtlGuardPath sets the guard marks and effect, then tries a just defend; failing that, the guard
 * meter takes the damage before chip() reduces it. A broken guard either leaves early as a hit
 * with the unreduced damage or goes on through chip damage, gauge and pushback. The returned value
 * tells the caller which way it went.
 */
#include "battle/hits/hit_guard_path.h"

#include "battle/attach/attach_channels.h"
#include "battle/attach/attach_triggers.h"
#include "battle/battle_state.h"
#include "battle/chr_hit_response.h"
#include "battle/chr_signals.h"
#include "battle/goal_events.h"
#include "battle/hit_stop.h"
#include "battle/hits/hit_outcome.h"
#include "battle/hits/record_side.h"
#include "core/spine/game_records.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/fighter_input.h"
#include "fighters/hit_set.h"
#include "render3d/view/battle_camera.h"
#include "sound/sound_manager.h"

namespace {

constexpr uint32_t kJustDefends = 0x20, kChips = 0x2;        // attachment flags
constexpr uint32_t kGuardBit = 0x4, kSecondGuardBit = 0x2000000;
constexpr int32_t kJustDefendSound = 0x1020, kJustDefendStop = 10, kJustDefendNotice = 30, kRepelFrames = 60;
constexpr int32_t kRepelAction = 72, kAirRepelAction = 80, kBreakEffect = 47, kBreakStop = 15;
constexpr int32_t kRecordMode = 6, kWirelessMode = 7, kCountTop = 9999;

bool four_players() { return (GameBattle.battle_flags & kBattleFlagFourPlayers) != 0; }
bool pressed_lately(const FighterObject* d, uint32_t bit) { return ChrButtonHeldFrames(d, bit, 6) < 0; }

bool just_defends(const FighterObject* d) {
  if ((d->attach_flags & kJustDefends) == 0 || (d->status[kFighterStatus532] & 0x2000) != 0) return false;
  if (!four_players()) return pressed_lately(d, kGuardBit);
  if (GameBattle.game_mode != kWirelessMode) {
    // With two guard buttons, a recent press counts if the other button is not held, or if both
    // presses are recent. Holding one for long and tapping the other therefore fails.
    const bool first = pressed_lately(d, kGuardBit), second = pressed_lately(d, kSecondGuardBit);
    const uint32_t held = d->input.held;
    return (second && (held & kGuardBit) == 0) || (first && (held & kSecondGuardBit) == 0) || (first && second);
  }
  // Wireless play judges by the motion instead of the buttons. Frames are counted in 256ths: 1535
  // is frame 5 and passes, 1536 is frame 6 and fails.
  if (d->motion_frame / 256 >= 6 || (d->action != 2 && d->action != 36)) return false;
  // Coming from one of the listed actions does not count as a new guard. A previous action of 0
  // counts when motion_frame_before has reached 768, which is frame 3.
  const int32_t before = d->previous_action;
  if (before != 0)
    return before != 2 && before != 32 && before != 33 && before != 34 && before != 36;
  return d->motion_frame_before / 256 >= 3;
}

void just_defend(HitContext& h) {
  FighterObject *a = h.attacker, *d = h.defender;
  SndPlay(kJustDefendSound);
  a->stop_counter_b = d->stop_counter_b = kJustDefendStop;
  GoalNoteEvent(d, 8);
  h.damage = 0;
  BtlBroadcastNotice(kJustDefendNotice, d->player);
  // A shot still gives both fighters the stop above, but its owner is not repelled.
  if (h.shot != nullptr) return;
  if ((a->state_flags & kFighterCompanion) != 0) {
    HitSetReset(h.attack);
    return;
  }
  if (ChrGetHitResponse(a) != 0) return;
  a->state_flags |= 0x400;
  a->guard_stun_pending = kRepelFrames;
  a->requested_action = kRepelAction;
  // With either of these bits the attacker takes the second repel action and a downward speed
  // change.
  if ((a->status[kFighterStatus532] & 0x18) != 0) {
    a->speed_y_change = -0.0146484375f;
    a->requested_action = kAirRepelAction;
  }
}

void guard_break(HitContext& h) {
  FighterObject* d = h.defender;
  h.defender_flags |= 0x40000000;
  // Replaces the attack's own guard effect, so the break has to come after BtlGuardPath has set
  // that one.
  h.effect_id = kBreakEffect;
  BtlQueueHitStop(d, -1, kBreakStop, 0);
  d->stop_counter_b = 0;
  d->stop_counter = 0;
  BattleCamera* cam = CamGetBattle();
  if (cam != nullptr) CamRequestShake(cam, 20, 4, 1.0f, 0.5f);
}

void chip(HitContext& h) {
  FighterObject* a = h.attacker;
  const HitVolumeSet* s = h.attack;
  // One of three grants is needed for chip damage: the attacker's status, the attack's flags B or
  // the attachment flag. Without one, guarding costs no health.
  if (ChrStatusFlagsB(a, 8) == 0 && (s->flags_b & 0x20000) == 0 && (a->attach_flags & kChips) == 0) {
    h.damage = 0;
    return;
  }
  // Each product is truncated before the next step. Damage 1000 with chip factor 0.25 gives 250;
  // 50 more from channel 8 makes 300, attachment flag 0x2 doubles it to 600, and flags B 0x4 cuts
  // that to 120. Flags A 0x2000000 gives 0 whatever came before.
  int32_t damage = static_cast<int32_t>(static_cast<float>(h.damage) * s->chip_factor);
  damage += static_cast<int32_t>(AttachScaleByChannel(a, 8, static_cast<float>(damage)));
  if (damage < 0) damage = 0;
  if ((a->attach_flags & kChips) != 0) {
    damage = static_cast<int32_t>(static_cast<float>(damage) * 2.0f);
    GoalNoteEvent(a, 3);
  }
  if ((s->flags_b & 0x4) != 0) damage = static_cast<int32_t>(static_cast<float>(damage) * 0.2f);
  if ((s->flags_a & 0x2000000) != 0) damage = 0;
  h.damage = damage;
}


}  // namespace

extern "C" {

int32_t BtlGuardPath(HitContext* h) {
  FighterObject *a = h->attacker, *d = h->defender;
  const HitVolumeSet* s = h->attack;
  h->attacker_flags |= 0x100;
  h->defender_flags |= 0x900;
  if (GameBattle.game_mode == kRecordMode &&
      ((a->status[kFighterStatus540] & 0x4) != 0 || (a->status[kFighterStatus532] & 0x1) != 0) &&
      BtlOnRecordSide(d) && d->guards_made < kCountTop)
    ++d->guards_made;
  h->show_guard_effect = 1;
  h->effect_id = s->effects[1];
  h->effect_variant = s->effect_variants[1];
  if (ChrHasBoostSlot(a) != 0) ChrAddBoostTime(a, -120);
  // Runs ahead of the just-defend test, so a just defend has these modifiers applied too.
  AttachApplyHitStatMods(a, d, h->shot, h->word, 3, 4, 0);
  if (just_defends(d)) {
    just_defend(*h);
    return kGuardJustDefended;
  }
  if (ChrDamageGuardMeter(a, d, h->damage) == 1) {
    guard_break(*h);
    // Clears the break and guard bits set above, while the break's effect, stop and shake remain.
    // Any other break falls through to the chip damage and returns kGuardHolds.
    if ((h->word & 0x28000) != 0) {
      h->defender_flags &= ~(0x40000000u | 0x800u);
      return kGuardBrokeIntoHit;
    }
  }
  chip(*h);
  h->gauge_basis = static_cast<int32_t>(static_cast<float>(h->gauge_basis) * GameOptions.guard_gauge_rate);
  BtlGuardPushback(h);
  return kGuardHolds;
}

}  // extern "C"
