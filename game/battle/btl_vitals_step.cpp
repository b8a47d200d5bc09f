/*
 * Each frame, life and gauge changes gather in pending fields, are filtered by the round and
 * status rules, and are then applied or dropped. Life changes queue on the fighter that owns the
 * vitals block, gauge changes on the stepped fighter itself. Regeneration runs before the filters,
 * so that healing and damage settle in one sum. A fighter with its own block is beaten when its
 * damage reaches the maximum, and one sharing a block follows its owner's defeat. Both ways lead
 * through the revival check, which can hold the defeat back.
 */
#include "battle/btl_vitals_step.h"

#include "battle/attach/attach_channels.h"
#include "battle/attach/attach_triggers.h"
#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/btl_vitals.h"
#include "battle/gauge_notices.h"
#include "battle/net/vitals_msg.h"
#include "battle/side_state.h"
#include "core/base/sys_work.h"
#include "core/base/task.h"
#include "fighters/chr_boost_paused.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/fighter_input.h"
#include "network/adhoc_link.h"
#include "network/save_record.h"
#include "render3d/view/battle_camera.h"

namespace {

constexpr uint32_t kCompanion = 0x8, kBeaten = 0x1000, kInputOff = 0x80000, kTookDamage = 0x800000;  // +528
constexpr uint32_t kRoundCameraEvent = 0x400, kRoundRegenerates = 0x2, kRoundNoBoostDrain = 0x4;
constexpr uint32_t kRoundEnding = 0x20004;
constexpr uint32_t kLowLife = 0x2;
constexpr int32_t kWirelessMode = 7, kRuleMode = 3, kRuleSlotKind = 20, kRuleKindWord = 8, kNoGaugeRule = 2;
constexpr int32_t kRevivalLocks = 60;
constexpr uint32_t kDefeatMessage = 0x8000;

// The second argument is an index into the status words, not a byte offset.
uint32_t w(const FighterObject* f, int32_t which) { return f->status[which]; }
FighterObject* object_at(uint32_t address) { return reinterpret_cast<FighterObject*>(static_cast<uintptr_t>(address)); }

// Falls back to the fighter itself when the owner is gone, so callers need no null test.
FighterObject* block_owner(FighterObject* f) {
  if ((f->state_flags & kFighterSharesOwnerVitals) == 0) return f;
  FighterObject* owner = ChrGetOwner(f);
  return owner != nullptr ? owner : f;
}

bool camera_event() {
  const BattleCamera* cam = BattleCameraCurrent();
  return cam != nullptr && CamIsEventActive(cam) != 0;
}

bool free_to_act(const FighterObject* f) {
  return (w(f, kFighterStatus532) & 0x700000) == 0 && (w(f, kFighterStatus540) & 0x200) == 0 &&
         (w(f, kFighterStatus560) & 0x40) == 0;
}

// The combo total ends once the fighter can act again, but not while its last companion is still
// caught in a hit state. Companions themselves never clear it, since the total may belong to their
// owner's block.
void reset_combo_damage(FighterObject* f, FighterObject* v) {
  if ((f->state_flags & kCompanion) != 0) return;
  if (!free_to_act(f) && (w(f, kFighterStatus532) & 0x800000) == 0) return;
  const FighterObject* last = object_at(f->last_companion);
  const bool held = last != nullptr && !free_to_act(last) && (w(last, kFighterStatus532) & 0x800000) == 0 &&
                    (last->state_flags & 0x1000080) == 0;
  if (!held) v->combo_damage = 0;
}

bool rule_blocks_gauge(FighterObject* f) {
  return GameBattle.game_mode == kRuleMode && GameSave.progress[kRuleKindWord] == kNoGaugeRule &&
         ChrStatusFind(f, kRuleSlotKind) != nullptr;
}

// The heal and charge states of a main fighter standing free of its opponent's hold.
bool may_heal(const FighterObject* f) {
  const FighterObject* opponent = object_at(f->target);
  return (w(f, kFighterStatus540) & 0x1) != 0 && (w(f, kFighterStatus540) & 0x440000) == 0 &&
         (opponent == nullptr || (w(opponent, kFighterStatus532) & 0x100000) == 0) &&
         (w(f, kFighterStatus532) & 0x40000) == 0;
}

void regenerate(FighterObject* f, FighterObject* v, bool gain_allowed) {
  const uint32_t round = GameBattle.round_flags;
  if ((round & kRoundCameraEvent) != 0 || (round & kRoundRegenerates) == 0) return;
  if (BtlAnyHitStop() == 0 && BtlIsStopped(f, 0) == 0 && (w(f, kFighterStatus532) & 0x3000000) == 0) {
    // Regeneration never beats the fighter, and a lethal hit this frame is not regenerated.
    if ((w(f, kFighterStatus532) & 0x720000) == 0 && int64_t{v->damage} + v->pending_damage < v->max_life) {
      v->pending_damage -= static_cast<int32_t>(ChrStatusSumA(f));
      if (ChrHasBoostSlot(f) != 0 && (f->state_flags & kInputOff) == 0 && ChrBoostPaused(f) == 0 &&
          ChrHasRevival(f) == 0 && (round & kRoundNoBoostDrain) == 0) {
        v->pending_damage -= 2;
      }
      if (!camera_event()) v->pending_damage -= static_cast<int32_t>(AttachSumChannel1(f));
      // The status sum can be negative and so drain life, hence the cap that leaves 1 life. With a
      // maximum of 1000, 990 damage and a drain of 20, pending becomes 9 and damage ends at 999.
      if (int64_t{v->damage} + v->pending_damage >= v->max_life) v->pending_damage = v->max_life - v->damage - 1;
    }
    f->pending_gauge += ChrStatusSumB(f, gain_allowed ? 1 : 0);
    if (ChrInBoostMode(f) == 0) {
      float g = AttachSumChannel2(f) / 1000.0f;
      // The rule stops only gains from this channel; a negative value still drains the gauge.
      if (g > 0.0f && ChrGaugeRuleHolds(f) != 0) g = 0.0f;
      f->pending_gauge += g;
    }
    if (rule_blocks_gauge(f)) f->pending_gauge = 0.0f;
  }
  // This part lies outside the hit-stop test above, so the heal and charge states keep working
  // while fighters are stopped.
  if ((f->state_flags & kCompanion) != 0 || !may_heal(f)) return;
  // A thirtieth of the maximum each frame, so 3000 life refills at 100 a frame. A negative status
  // sum, which drains life, suspends it.
  if (ChrStatusFlagsA(f, 0x4) != 0 && ChrStatusSumA(f) >= 0.0f) v->pending_damage -= v->max_life / 30;
  if (ChrStatusFlagsA(f, 0x8) != 0 && ChrStatusSumB(f, gain_allowed ? 1 : 0) >= 0.0f) f->pending_gauge += 0.2f;
}

// One marked member, or one whose first battle timer still runs, is enough to freeze the gauge of
// the whole team.
bool team_holds_gauge(const FighterObject* f) {
  for (const TeamListNode* node = ChrTeamFirstNode(f->team); node != nullptr; node = node->next) {
    const FighterObject* m = node->object;
    if (m != nullptr && ((w(m, kFighterStatus556) & 0x10) != 0 || m->battle_timers[0] > 0)) return true;
  }
  return false;
}

// In wireless play with several consoles each console changes only its own fighters' life.
bool applies_locally(const FighterObject* f) {
  if (GameBattle.game_mode != kWirelessMode || AdhocGetLinkKind() != 2) return true;
  // A guest answers only for its own player; the host also answers for fighters with a nonzero
  // controller. Fighters refused here take their life from the network instead, so a hit is not
  // applied twice.
  return f->player == AdhocGetOwnIndex() || (AdhocIsGuest() == 0 && f->controller != 0);
}

void guard_step(FighterObject* f) { ChrRefillGuardMeter(f); }

// The defeat itself; `notice` for a fighter with its own block.
void defeat(FighterObject* f, bool notice) {
  // A defeat without a last attacker (regeneration, a set life, life steal) counts for no one.
  if (FighterObject* attacker = object_at(f->hold_link)) attacker->knockouts += 1;
  f->state_flags |= kBeaten;
  f->defeats += 1;
  ChrPadFeedback(f, 60, 1, 60, 128);
  SideTimersHold();
  if ((f->state_flags & kFighterSharesOwnerVitals) == 0 && (w(f, kFighterStatus540) & 0x400) == 0) {
    f->status[kFighterStatus564] |= 0x20;
  }
  const bool thrown_out = (w(f, kFighterStatus548) & 0x1000000) != 0 ||
                          ((w(f, kFighterStatus532) & 0x2000000) == 0 && (w(f, kFighterStatus560) & 0x40) == 0);
  if (notice && (f->state_flags & 0x400000) == 0 && thrown_out) {
    // The message words live in shared work memory, so they must be set before the broadcast goes
    // out.
    GameSysWork.task_message.code = 0;
    GameSysWork.task_message.value = 0;
    TaskBroadcast(kDefeatMessage);
  }
  if ((w(f, kFighterStatus532) & 0x20000) != 0 || (w(f, kFighterStatus540) & 0x800) != 0) {
    // Clears bits 11 to 20 and leaves the rest of the word alone.
    f->status[kFighterStatus548] &= ~0x1FF800u;
  }
}

// The revival holds a defeat back; otherwise the fighter is beaten.
void defeat_or_revive(FighterObject* f, bool notice) {
  if (ChrHasRevival(f) == 0 && AttachTriggerCheck(f, object_at(f->hold_link), nullptr, 0x800000, 0) != 0) ChrSetRevival(f);
  // Asked again because the trigger check just above may have granted the revival.
  if (ChrHasRevival(f) != 0) {
    f->recovery_lock = kRevivalLocks;
    f->event_locks[0] = kRevivalLocks;
    // One life is left, so the next step does not find the fighter at its maximum damage again.
    f->damage = f->max_life - 1;
    return;
  }
  defeat(f, notice);
}

void apply_pending(FighterObject* f) {
  if (f->pending_damage == 0) return;
  const int32_t pending = f->pending_damage;
  // Summed in 64 bits, then held within floor and maximum: 950 damage with 120 pending against
  // 1000 gives 1000.
  int64_t t = int64_t{f->damage} + pending;
  t = t < f->damage_floor ? f->damage_floor : t > f->max_life ? f->max_life : t;
  f->damage = static_cast<int32_t>(t);
  // The combo total takes the full pending amount, not the part left after the clamp, so overkill
  // counts.
  f->combo_damage += pending;
  // Refreshed only while the total is positive, so the half of the last combo outlives the reset.
  if (f->combo_damage > 0) f->half_combo_damage = f->combo_damage / 2;
  ChrSendVitals(f);
  if (pending > 0) f->state_flags |= kTookDamage;
  if (f->combo_damage < 0) f->combo_damage = 0;
  if (f->damage < 0) f->damage = 0;
  f->pending_damage = 0;
  if (BtlLifeRatio(f) <= 0.2f) f->vitals_flags |= kLowLife;
  if (t < f->max_life) return;
  // With this status flag a lethal change refills the fighter instead of beating it, and the
  // damage floor goes too, since it would otherwise keep some damage on.
  if (ChrStatusFlagsA(f, 0x1) != 0) {
    f->damage = 0;
    f->damage_floor = 0;
    return;
  }
  defeat_or_revive(f, true);
}

void share_owner_defeat(FighterObject* f) {
  const FighterObject* owner = ChrGetOwner(f);
  if (owner == nullptr || (owner->state_flags & kBeaten) == 0 || (f->state_flags & kBeaten) != 0) return;
  // No notice here, because the owner's own defeat handles the broadcast.
  defeat_or_revive(f, false);
  if ((w(f, kFighterStatus532) & 0x2000000) == 0 && (w(f, kFighterStatus560) & 0x40) == 0) {
    f->status[kFighterStatus564] |= 0x20;
  }
}

}  // namespace

extern "C" {

void ChrVitalsDefeat(FighterObject* f) { defeat_or_revive(f, true); }

void BtlVitalsStep(FighterObject* f) {
  if (f == nullptr) return;
  FighterObject* v = block_owner(f);
  if (v->param_set == 0) return;
  const bool gain_allowed = BtlGaugeGainAllowed(f) != 0;
  reset_combo_damage(f, v);
  regenerate(f, v, gain_allowed);
  // Must come before the gauge steps below: gains are dropped when not allowed, losses under
  // status flag 0x10, and both when the team's gauge is held.
  if ((!gain_allowed && f->pending_gauge > 0.0f) || (ChrStatusFlagsA(f, 0x10) != 0 && f->pending_gauge < 0.0f) ||
      team_holds_gauge(f)) {
    f->pending_gauge = 0.0f;
  }
  // Leaving here keeps a beaten fighter from being defeated again on later frames; only the guard
  // meter goes on.
  if ((f->state_flags & kBeaten) != 0) {
    f->pending_gauge = 0.0f;
    v->pending_damage = 0;
    guard_step(f);
    return;
  }
  // Either bit of the mask is enough. Life is frozen while the gauge and the guard meter still
  // step.
  if ((GameBattle.round_flags & kRoundEnding) != 0) {
    v->pending_damage = 0;
    BtlGaugeStep(f);
    guard_step(f);
    return;
  }
  // Drops healing as well as damage, and keeps a revived fighter at its 1 remaining life while the
  // revival lasts.
  if ((w(f, kFighterStatus568) & 0x1) != 0 || ChrHasRevival(f) != 0) v->pending_damage = 0;
  if ((f->state_flags & kFighterSharesOwnerVitals) == 0) {
    if (applies_locally(f)) {
      apply_pending(f);
    } else {
      ChrNetReceiveVitals(f);
    }
  } else {
    share_owner_defeat(f);
  }
  BtlGaugeStep(f);
  guard_step(f);
}

}  // extern "C"
