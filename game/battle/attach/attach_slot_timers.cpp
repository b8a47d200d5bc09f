/*
 * Runs equipped slots through a cycle of armed, active and armed again, driven by a countdown kept
 * in the slot. AttachTickSlots decides per player whether the slots count this frame, ticks them,
 * and then tries to release the held ones, so that held materials start together. The suspend
 * functions share slot 0's state word with this cycle: the mark there keeps a tag member counted
 * even when it would otherwise be left out.
 */
#include "battle/attach/attach_slot_timers.h"

#include "battle/attach/attach_context.h"
#include "battle/attach/attach_fire.h"
#include "battle/battle_defeat.h"
#include "battle/battle_state.h"
#include "core/base/game_rand.h"
#include "fighters/chr_slots.h"

namespace {

constexpr uint32_t kTagMember = 0x40000000;  // fighter +24
constexpr uint32_t kBeingHit = 0x2000;       // +532
constexpr uint32_t kHeldMaterial = 0x20;     // material +72
constexpr uint8_t kUnlimited = 255, kOnce = 254;

bool rules_on() { return (GameBattle.round_flags & 1) != 0; }

bool counted(int32_t p, const FighterObject* f) {
  if (f == nullptr || f->character == 0) return false;
  const AttachEquipment* e = AttachPlayerEquipment(p);
  if ((f->attach_flags & kTagMember) != 0 && AttachMainStanding(f) == 0 && (e->slots[0].state & kAttachSuspend) == 0)
    return false;
  if (BtlIsDefeated(f) == 0) return true;
  // A defeated fighter still counts while a once-only material of its is armed or active.
  for (const AttachSlot& slot : e->slots) {
    const AttachMaterial* m = AttachGetMaterial(slot.material);
    if (slot.material != 0 && m != nullptr && (slot.state & (kAttachArmed | kAttachActive)) != 0 &&
        (m->effect_flags & kAttachOnce) != 0)
      return true;
  }
  return false;
}

void tick_slot(AttachSlot& slot, const AttachMaterial* m, const FighterObject* f, bool is_counted) {
  // The spent mark survives a tick only while the fighter has a hold link and is being hit;
  // AttachTriggerCheck reads it to answer 2 without charging again.
  if (f == nullptr || f->hold_link == 0 || (f->status[kFighterStatus532] & kBeingHit) == 0) slot.state &= ~kAttachSpent;
  if (!is_counted) {
    // The armed bit and the timer are left alone, so an armed slot resumes its countdown where it
    // stopped once the player counts again.
    slot.state &= ~kAttachActive;
    return;
  }
  if ((slot.state & kAttachHeld) != 0) return;
  // Each tick takes 2 off: a timer of 5 goes 3, 1, -1 and acts on the third tick.
  slot.timer = static_cast<int16_t>(slot.timer - 2);
  if (slot.timer > 0) return;
  if ((slot.state & kAttachArmed) != 0) {
    if (game_rand_range(0, 100) < m->chance) {
      slot.timer = m->active_frames;
      AttachCountUse(&slot);
      // An active time of -1 would run out on the next tick; the stays mark makes the branch below
      // pin the timer at 0 instead of ending the effect.
      if (slot.timer == -1) slot.state |= kAttachStays;
      slot.state = (slot.state & ~kAttachArmed) | kAttachActive;
    } else {
      slot.timer = m->rearm_delay;
    }
  } else if ((slot.state & kAttachActive) != 0) {
    if ((slot.state & kAttachStays) != 0) {
      slot.timer = 0;
      return;
    }
    slot.timer = m->rearm_delay;
    slot.state &= ~kAttachActive;
    // With a limit of 3, a slot re-arms at 2 uses and stays off at 3; 254 blocks it whatever the
    // count, 255 lets it through.
    if ((slot.uses < m->use_limit && m->use_limit != kOnce) || m->use_limit == kUnlimited)
      slot.state |= kAttachArmed | ((m->target_flags & kHeldMaterial) != 0 ? kAttachHeld : 0);
  }
}

// The suspend mark lives in slot 0 of the fighter's player; companions have none.
AttachSlot* suspend_slot(FighterObject* f) {
  if (f == nullptr || AttachIsSubObject(f)) return nullptr;
  AttachEquipment* e = AttachPlayerEquipment(f->player);
  return e != nullptr ? &e->slots[0] : nullptr;
}

}  // namespace

extern "C" {

void AttachTickSlots(void) {
  if (!rules_on()) return;
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    const FighterObject* f = ChrGetByPlayer(p);
    AttachEquipment* e = AttachPlayerEquipment(p);
    // Taken once before the slot loop, because counted reads the armed and active bits that
    // tick_slot changes.
    const bool is_counted = counted(p, f);
    if (is_counted) ++e->active_frames;
    for (AttachSlot& slot : e->slots) {
      const AttachMaterial* m = AttachGetMaterial(slot.material);
      if (slot.material == 0 || m == nullptr || AttachIsStatusMaterial(m) != 0) continue;
      tick_slot(slot, m, f, is_counted);
    }
  }
  // Comes after all players' ticks, since a slot that was just re-armed may be the last one the
  // others wait for.
  AttachReleaseHeld();
}

int32_t AttachHeldReady(int32_t mode) {
  for (int32_t p = 0; p < kPlayerEntries; ++p) {
    if (!counted(p, ChrGetByPlayer(p))) continue;
    for (AttachSlot& slot : AttachPlayerEquipment(p)->slots) {
      const AttachMaterial* m = AttachGetMaterial(slot.material);
      if (m == nullptr || (m->target_flags & kHeldMaterial) == 0) continue;
      if (mode == 0 && (slot.state & kAttachHeld) == 0) return 0;
      if (mode == 1) slot.state &= ~kAttachHeld;
    }
  }
  return 1;
}

void AttachReleaseHeld(void) {
  // Two passes, so no slot is released until the first pass has found all of them waiting.
  if (AttachHeldReady(0) != 0) AttachHeldReady(1);
}

int32_t AttachSetSuspend(FighterObject* f) {
  AttachSlot* s = suspend_slot(f);
  if (s == nullptr) return 0;
  s->state |= kAttachSuspend;
  return 1;
}

int32_t AttachClearSuspend(FighterObject* f) {
  AttachSlot* s = suspend_slot(f);
  if (s == nullptr) return 0;
  s->state &= ~kAttachSuspend;
  return 1;
}

int32_t AttachTestSuspend(FighterObject* f) {
  const AttachSlot* s = suspend_slot(f);
  return s != nullptr && (s->state & kAttachSuspend) != 0;
}

}  // extern "C"
