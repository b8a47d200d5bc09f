/*
 * Writes a resolved hit into both fighters, shows its effects and, if it landed, applies the
 * attachments' modifiers, drains and timed states. BtlHitRecords copies the defender's old status
 * words first, because it overwrites status 540 and effects() still needs the earlier value. The
 * flags built in the HitContext on the way here decide which records are replaced and which are
 * only added to. A hit that did not land stops after the effects.
 */
#include "battle/hits/hit_records.h"

#include "battle/attach/attach_triggers.h"
#include "battle/shots/shot_object.h"
#include "core/base/game_rand.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "fighters/hit_set.h"

namespace {

constexpr uint32_t kGuarded = 0x100, kHitLanded = 0x40, kBroke = 0x40000000, kDefenderGuarded = 0x800;
constexpr uint32_t kThrownBit = 0x8000000;
constexpr int32_t kRecovery = 15, kPushEffect = 14, kGuardSpark = 4, kFlowerEffect = 1001, kFlowerCharacter = 25;
constexpr int32_t kTimedFrames = 900;

uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// The names are roles: for a caught attack BtlHitRecords passes the defender as `hitter`. Both
// sides store the same attack id and flags.
void link(FighterObject* hitter, FighterObject* hit, int32_t id, const HitVolumeSet* s) {
  hitter->hit_link = address(hit);
  hit->hold_link = address(hitter);
  hitter->landed_attack = hit->taken_attack = id;
  const uint32_t flags[3] = {s->flags_a, s->flags_b, s->flags_c};
  for (int i = 0; i < 3; ++i) hitter->landed_flags[i] = hit->taken_flags[i] = flags[i];
}

void spawn(const HitContext& h, const void* set, int32_t id, int32_t variant, const void* shot) {
  EftSpawnHitEffect(h.attacker, h.defender, h.point, h.direction, set, id, variant, shot);
}

// The set marks D and shows the hit (and the pushback spark of a guarded pushing attack).
void mark_and_show(const HitContext& h, HitVolumeSet* set, const void* shot) {
  HitSetMarkHit(set, h.defender, 0);
  spawn(h, set, h.effect_id, h.effect_variant, shot);
  // The push is read from the context's attack, while `set` may belong to the live shot.
  if ((h.attacker_flags & kGuarded) != 0 && h.attack->guard_push[0] > 0.0f) spawn(h, set, kPushEffect, -1, shot);
}

void effects(const HitContext& h, uint32_t d532, uint32_t d540) {
  const bool guarded = (h.attacker_flags & kGuarded) != 0;
  if (h.shot == nullptr) {
    HitVolumeSet* s = h.attack;
    // `again` and `held` show the effect although the set can no longer hit this defender: a guard
    // under status 0x100000, or a special reaction (defender flag 0x200) under one of two earlier
    // states.
    const bool again = (d532 & 0x100000) != 0 && guarded;
    const bool held = ((d532 & 0x20000) != 0 || (d540 & 0x100) != 0) && (h.defender_flags & 0x200) != 0;
    if (HitSetCanHit(s, h.defender, 0) != 0 || again || held) mark_and_show(h, s, nullptr);
  } else if (ShotObject* live = ShotLiveOf(h.shot); live != nullptr && HitSetCanHit(&live->set, h.defender, 0) != 0) {
    // The mark goes on the live shot's set, not on the context's copy, so later tests of that shot
    // see it. With no live shot nothing is marked or shown here.
    mark_and_show(h, &live->set, live);
  }
  if (h.defender->character == kFlowerCharacter && h.defender->counter_1272 == 0 && h.show_guard_effect != 0)
    EftSpawnHitEffect(h.defender, h.defender, h.point, h.direction, nullptr, kFlowerEffect, -1, nullptr);
  if (h.show_guard_effect != 0 && h.effect_id >= 1000) spawn(h, nullptr, kGuardSpark, -1, nullptr);
}

// The six on-hit states in the order asked: trigger bits and the timed state each inflicts.
struct OnHitState {
  uint32_t bits, state;
};
constexpr OnHitState kOnHitStates[] = {{0x80, 0x1000},   {0x100, 0x2000},     {0x4000, 0x1},
                                       {0x200, 0x4000},  {0x8000, 0x400000},  {0x10000, 0x200000}};

}  // namespace

extern "C" {

// Nothing is written if either pointer is null. The trajectory words are copied as raw bits, so
// floats stored in them survive; the alternate trajectory is not copied.
int32_t HitSetCopyReaction(HitVolumeSet* to, const HitVolumeSet* from) {
  if (to == nullptr || from == nullptr) return 0;
  for (int i = 0; i < 3; ++i) to->reactions[i] = from->reactions[i];
  for (int i = 0; i < 5; ++i) to->trajectory[i] = from->trajectory[i];
  return 1;
}

int32_t BtlApplyOnHitStatus(FighterObject* a, FighterObject* d, const void*, int32_t) {
  // A companion's hit counts as its owner's. Without an owner, or against a companion, the result
  // is -1.
  if (a != nullptr && (a->state_flags & kFighterCompanion) != 0) a = ChrGetOwner(a);
  if (a == nullptr || d == nullptr || (d->state_flags & kFighterCompanion) != 0) return -1;
  uint32_t candidates[6], fresh[6];
  int32_t count = 0, fresh_count = 0;
  for (const OnHitState& c : kOnHitStates) {
    if (AttachTriggerCheck(a, d, nullptr, c.bits, 0) == 0) continue;
    // State 0x400000 that is already on is applied again with the frames from the defender's entry
    // and is left out of the draw. If nothing else triggered, the result is 0.
    if (c.state == 0x400000 && ChrTestTimedState(d, c.state, -1) == 1) {
      const int32_t entry = a->player >= 0 && a->player < 4 ? a->player : 0;
      ChrApplyTimedState(a, d->player, c.state, d->timed_states[entry].frames, 2);
      continue;
    }
    candidates[count++] = c.state;
    if (ChrTestTimedState(d, c.state, -1) == 0) fresh[fresh_count++] = c.state;
  }
  if (count == 0) return 0;
  // States the defender lacks go first: if 0x1000 and 0x2000 both triggered and 0x1000 is already
  // on, 0x2000 is chosen. A running state is renewed only when none is new. The return on a zero
  // count keeps the draw's range from being empty.
  const uint32_t state =
      fresh_count > 0 ? fresh[game_rand_range(0, fresh_count)] : candidates[game_rand_range(0, count)];
  ChrApplyTimedState(a, d->player, state, kTimedFrames, 0);
  return static_cast<int32_t>(state);
}

void BtlHitRecords(HitContext* h, uint32_t built_word) {
  FighterObject *a = h->attacker, *d = h->defender;
  const HitVolumeSet* s = h->attack;
  const uint32_t d532 = d->status[kFighterStatus532], d540 = d->status[kFighterStatus540];
  const int32_t id = h->shot != nullptr ? h->shot->attack_id : s->window_id;
  if (h->caught != 0)
    link(d, a, id, s);
  else
    link(a, d, id, s);
  // The attacker's flags are replaced only while its action is still the attack's own. In another
  // action a landed hit just adds 0x80 and the rest is kept.
  if (s->window_id == a->action)
    a->status[kFighterStatus540] = h->attacker_flags;
  else if ((h->attacker_flags & kHitLanded) != 0)
    a->status[kFighterStatus540] |= 0x80;
  d->status[kFighterStatus548] = h->word;
  // An unbroken guard under these states keeps the defender's old flags and adds 0x100. Otherwise
  // the word is replaced, so the 0x400 bits below must be set after this.
  if ((d532 & 0xC0000) != 0 && (h->defender_flags & kDefenderGuarded) != 0 && (h->defender_flags & kBroke) == 0)
    d->status[kFighterStatus540] |= 0x100;
  else
    d->status[kFighterStatus540] = h->defender_flags;
  if ((h->attacker_flags & kGuarded) != 0) d->guard_recovery = 0;
  // In a caught attack the recovery goes to the attacker instead of the defender.
  if (h->caught != 0) {
    a->status[kFighterStatus540] |= 0x400;
    a->guard_recovery = kRecovery;
  } else if ((h->attacker_flags & kHitLanded) != 0) {
    d->status[kFighterStatus540] |= 0x400;
    d->guard_recovery = kRecovery;
  }
  // Matters for a caught attack that also landed: the defender gets the bit here, but not the
  // recovery.
  if ((h->attacker_flags & kHitLanded) != 0) d->status[kFighterStatus540] |= 0x400;
  effects(*h, d532, d540);
  if (h->landed == 0) return;
  // Status 548 was stored before this line, so a thrown bit added here reaches the modifiers and
  // drains but not the defender's record.
  h->word |= built_word & kThrownBit;
  AttachApplyHitStatMods(a, d, h->shot, h->word, 1, 1, 0);
  AttachApplyHitDrains(a, d, h->word, h->shot, h->damage, h->counter, 1, 1);
  BtlApplyOnHitStatus(a, d, h->shot, 0);
}

}  // extern "C"
