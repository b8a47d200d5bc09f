/*
 * Turns an attack's value into the damage and gauge basis of one hit. BtlBaseDamage sets both from
 * the options, the fighters' factors and their states; BtlDamageChain then carries them through
 * event, counter, power, stat, launch and combo steps in a fixed order. The steps pass their
 * results through the HitContext, and some also write the attacker's launch angle and combo scale.
 * Factors are cut to whole numbers as they are applied, so moving a step can change the result.
 */
#include "battle/hits/hit_damage.h"

#include "battle/attach/attach_channels.h"
#include "battle/battle_state.h"
#include "battle/char_info.h"
#include "battle/chr_hit_response.h"
#include "battle/chr_signals.h"
#include "battle/goal_events.h"
#include "battle/hits/hit_factors.h"
#include "battle/motion_rate.h"
#include "battle/pair_event.h"
#include "core/base/sys_work.h"
#include "core/spine/game_records.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/chr_facing.h"
#include "fighters/chr_meters.h"
#include "fighters/chr_pair_events.h"
#include "fighters/chr_power_scale.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"
#include "sound/sound_manager.h"

namespace {

// Flags A.
constexpr uint32_t kKeepsFullDamage = 0x8000, kBreaksArmour = 0x2000000;
// Flags B.
constexpr uint32_t kThrow = 0x2, kNoDecay = 0x400000, kFinisher = 0x800000;
// Attachment flags (+24).
constexpr uint32_t kBackAttacks = 0x1, kFinisherLaunches = 0x8;
constexpr uint32_t kArmoured = 0x200;      // +564
constexpr uint32_t kCompanions = 0x68;     // +528
constexpr uint32_t kBehind = 0x10000;      // relative direction
constexpr int32_t kFamilies = 10, kFinisherSound = 0x1018, kBackAttackNotice = 0x22;
constexpr int32_t kEventEffectHit = 18, kEventEffectFinish = 19;

// Cuts toward zero at each use, so factors cannot be merged freely: 5 times 1.5 twice gives 7,
// then 10, while 2.25 at once gives 11.
int32_t times(int32_t value, float factor) { return static_cast<int32_t>(static_cast<float>(value) * factor); }

int32_t bonus(int32_t value, float percent) {
  return value + static_cast<int32_t>(static_cast<float>(value) / 100.0f * percent);
}

int32_t at_least_one(int32_t value) { return value <= 0 ? 1 : value; }

bool thrown(const HitVolumeSet* s) { return (s->flags_b & kThrow) != 0; }

float by_level(int32_t level, float weak, float medium, float strong, float other) {
  switch (level) {
    case 0: return weak;
    case 1: return medium;
    case 2: return strong;
    default: return other;
  }
}

// A later call replaces an earlier one, so the order of steps in BtlDamageChain decides which
// launch stands.
void set_launch(FighterObject* a, HitContext& h, uint32_t word, int32_t angle) {
  h.word = word;
  a->attack_set.launch_angle = angle;
}

// The hits of a paired event: the attack family's uses divide a hit that cannot finish the
// event, a finishing hit is raised; both show the event's hit effects.
void event_hit(HitContext& h) {
  if (BtlIsEventKindA() == 0 || GameEventBlock.event.step == 0) return;
  FighterObject* a = h.attacker;
  FighterObject* owner = (a->state_flags & kCompanions) != 0 ? ChrGetOwner(a) : a;
  const int32_t index = owner != nullptr ? owner->last_family : 0;
  const int32_t uses = owner != nullptr && index >= 0 && index < kFamilies ? owner->family_uses[index] : 0;
  int32_t effect = -1;
  if (BtlEventFinishAllowed(h.shot) == 0) {
    if (index >= 0 && index < kFamilies) {
      const float c = static_cast<float>(uses);
      // For 1000 damage in family 0 with 2 uses the divisor is 6.4, giving 156, and times 3 makes
      // 468; with no uses it is 882.
      const float divisor = index < 5 ? 3.4f + 1.5f * c : 3.6f + 1.55f * c;
      h.damage = times(static_cast<int32_t>(static_cast<float>(h.damage) / divisor), 3.0f);
      effect = GameEventBlock.event.kind == 2 ? 0 : uses == 0 ? 1 : 4;
    }
    // Comes after uses was read, so this hit's own count does not enter its divisor.
    ChrRushCountFamily(a);
  } else {
    if (owner != nullptr) owner->darken_timer = -999;
    h.damage = times(h.damage, 1.2f);
    effect = ChrRushFinisherReady(a) != 0 ? 2 : 3;
  }
  if (effect == 3 || effect == 4)
    EftSpawnHitEffect(a, h.defender, h.point, h.direction, nullptr, kEventEffectHit, -1, nullptr);
  if (effect == 1 || effect == 2)
    EftSpawnHitEffect(a, h.defender, h.point, h.direction, nullptr, kEventEffectFinish, -1, nullptr);
}

void power(HitContext& h) {
  if (h.damage < 0) return;
  // A boost slot puts a flat 0.8 in place of the attacker's power scale; the defender's scale
  // still divides.
  h.damage = ChrHasBoostSlot(h.attacker) != 0 ? times(h.damage, 0.8f) : times(h.damage, ChrGetPowerScale(h.attacker));
  h.damage = at_least_one(static_cast<int32_t>(static_cast<float>(h.damage) / ChrGetPowerScale(h.defender)));
}

void stat_modifiers(HitContext& h) {
  if (h.damage < 0) return;
  FighterObject *a = h.attacker, *d = h.defender;
  const bool throw_hit = thrown(h.attack);
  const float damage = static_cast<float>(h.damage);
  // Throws use their own channels and stat. Each stat step is worth 3 percent: at 1000 damage,
  // attacker +2 and defender +1 add 60 - 30 = 30, besides the channels.
  const float f = AttachScaleByChannel(a, throw_hit ? 7 : 5, damage) - AttachScaleByChannel(d, throw_hit ? 57 : 55, damage) +
                  static_cast<float>(ChrGetStatMod(a, throw_hit ? 1 : 0)) * 0.03f * damage;
  h.damage += static_cast<int32_t>(f + static_cast<float>(ChrGetStatMod(d, 3)) * -0.03f * damage);
  if (h.counter != 0) h.damage += static_cast<int32_t>(AttachScaleByChannel(a, 9, static_cast<float>(h.damage)));
  if (!throw_hit) h.damage = times(h.damage, BtlCriticalFactor(a));
  if (h.counter != 0) h.damage = bonus(h.damage, by_level(h.level, 11.5f, 12.5f, 13.5f, 11.0f));
  // A counter throw gets this on top of the bonus above: at level 2, 1000 becomes 1135 and then
  // 1344.
  if (throw_hit && h.counter != 0 && ProgCharHasFlag(a->character, 0x40) == 0)
    h.damage = bonus(h.damage, by_level(h.level, 14.5f, 16.5f, 18.5f, 12.0f));
  if (h.counter != 0 && (h.word & 0x40000000) != 0) h.damage = bonus(h.damage, 38.5f);
  h.damage = at_least_one(h.damage);
}

void finisher(HitContext& h) {
  FighterObject *a = h.attacker, *d = h.defender;
  SndPlay(kFinisherSound);
  const bool reacts = ChrGetHitResponse(d) == 0;
  // During a combo this launch wins, and the attachment's launch and goal event 7 are skipped.
  if (d->combo_taken[0] > 0 && reacts) {
    set_launch(a, h, 0x80000, 0x4000);
    return;
  }
  if ((a->attach_flags & kFinisherLaunches) == 0) return;
  if (reacts) set_launch(a, h, 0x40004, 0x8000);
  GoalNoteEvent(a, 7);
}

void back_attack(HitContext& h) {
  FighterObject *a = h.attacker, *d = h.defender;
  // Only the launch, palette and signal depend on the hit response; the stop, damage, goal event
  // and notice below do not.
  if (ChrGetHitResponse(d) == 0) {
    set_launch(a, h, 0x40004, 0x8000);
    GameSysWork.hit_palette[0] = 1;
    GameSysWork.hit_palette[1] = 3;
    GameSysWork.hit_palette[2] = 3;
    GameSysWork.hit_palette[3] = 2;
    GameSysWork.hit_palette_colour = 0x80FFFFFF;
    ChrSignalEvent(d, 0, 40, 0x1000, 0);
  }
  a->stop_counter_b = d->stop_counter_b = 3;
  h.damage = times(h.damage, 1.5f);
  GoalNoteEvent(a, 5);
  BtlBroadcastNotice(kBackAttackNotice, a->player);
}

void combo_decay(HitContext& h) {
  const HitVolumeSet* s = h.attack;
  FighterObject* a = h.attacker;
  // A scale above 1.001 replaces the stored one outright; otherwise the stored one can only fall.
  // This happens even for attacks that skip the decay below.
  if (s->combo_scale > 1.001f)
    a->combo_scale = s->combo_scale;
  else if (s->combo_scale < a->combo_scale)
    a->combo_scale = s->combo_scale;
  if ((s->flags_b & kNoDecay) != 0) return;
  // Undoes the minimum of 1 given by power and stat_modifiers, so an attack without value deals 0.
  if (s->attack_value == 0) {
    h.damage = 0;
    return;
  }
  if (h.damage < 0) return;
  const int32_t hits = h.defender->combo_taken[0];
  const float scale = a->combo_scale;
  // Decay repeats for each hit already taken: scale 0.8 after 3 hits takes 1000 to 800, 640 and
  // 512. A scale above 1.001 applies once whatever the count, and one close to 1 is joined by the
  // attack's own combo_decay.
  if (thrown(s)) {
    for (int32_t i = 0; i < hits; ++i) h.damage = times(h.damage, s->combo_decay);
  } else if (scale > 1.001f) {
    h.damage = times(h.damage, scale);
  } else if (scale <= 0.999f) {
    for (int32_t i = 0; i < hits; ++i) h.damage = times(h.damage, scale);
  } else {
    for (int32_t i = 0; i < hits; ++i)
      h.damage = static_cast<int32_t>(scale * (static_cast<float>(h.damage) * s->combo_decay));
  }
  // However long the combo, a tenth of the attack value remains: 900 leaves at least 90.
  const int32_t floor = s->attack_value / 10;
  h.damage = at_least_one(h.damage > floor ? h.damage : floor);
}

}  // namespace

extern "C" {

void BtlBaseDamage(HitContext* h) {
  const HitVolumeSet* s = h->attack;
  FighterObject *a = h->attacker, *d = h->defender;
  h->gauge_basis = times(s->attack_value, GameOptions.gauge_basis_rate);
  int32_t damage = times(s->attack_value, GameOptions.damage_rate);
  damage = times(damage, ChrCharFactor(a, 0));
  damage = times(damage, ChrCharFactor(d, 2));
  damage = times(damage, ChrStatusDealtScale(a));
  damage = times(damage, ChrStatusTakenScale(d));
  if ((s->flags_a & kKeepsFullDamage) == 0 && ChrGetHitResponse(d) == 1) damage /= 2;
  if (ChrStatusFlagsB(d, 2) != 0 || d->action_timers[1] > 0) damage = times(damage, 1.5f);
  // Overrides all the scaling above; the gauge basis of 0 still gives way to a finisher's 1000
  // below.
  if ((s->flags_a & kBreaksArmour) != 0 && (d->status[kFighterStatus564] & kArmoured) != 0) {
    damage = 65535;
    h->gauge_basis = 0;
  }
  if ((s->flags_b & kFinisher) != 0) h->gauge_basis = 1000;
  h->damage = damage;
}

void BtlDamageChain(HitContext* h) {
  FighterObject *a = h->attacker, *d = h->defender;
  const HitVolumeSet* s = h->attack;
  h->damage = times(h->damage, BtlEventDamageFactor(a));
  event_hit(*h);
  h->damage = times(h->damage, ChrCounterScale(a));
  power(*h);
  stat_modifiers(*h);
  const bool finishing = (s->flags_b & kFinisher) != 0;
  if (finishing) finisher(*h);
  // The attacker named in the defender's hold_link is exempt; its address is cut to 32 bits to
  // match the stored link.
  if ((GameBattle.battle_flags & kBattleFlagFourPlayers) != 0 && d->hold_link != static_cast<uint32_t>(reinterpret_cast<uintptr_t>(a)) &&
      d->combo_taken[0] > 0 && ChrGetHitResponse(d) == 0)
    set_launch(a, *h, 0x80000, 0x5000);
  if ((a->attach_flags & kBackAttacks) != 0 && (ChrRelativeDirFlags(d, a) & kBehind) != 0 && !finishing)
    back_attack(*h);
  // Last of the damage steps, so no later factor here can push the result under its floor.
  combo_decay(*h);
  // The basis shrinks per earlier hit too: a rate of 0.5 and 2 hits would take 1000 to 250.
  for (int32_t i = 0; i < d->combo_taken[0]; ++i) h->gauge_basis = times(h->gauge_basis, GameOptions.combo_gauge_rate);
}

}  // extern "C"
