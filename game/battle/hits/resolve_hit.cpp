/*
 * Carries one contact from first touch to applied damage. resolve_hit fills a HitContext and
 * passes it by pointer through the catch, escape, word, guard and hit steps, each reading what
 * earlier ones left there. Paths that go through end in settle, which applies damage, gauge, score
 * and records in a fixed order and returns 1; refused hits return 0 before that. The attack set
 * itself may be rewritten for the hit, so its reaction fields are saved and put back.
 */
#include "battle/hits/resolve_hit.h"

#include "battle/attach/attach_triggers.h"
#include "battle/battle_state.h"
#include "battle/btl_gauge.h"
#include "battle/btl_score.h"
#include "battle/four_player_countdown.h"
#include "battle/hits/damage_rules.h"
#include "battle/hits/guard.h"
#include "battle/hits/hit_catch.h"
#include "battle/hits/hit_damage.h"
#include "battle/hits/hit_events.h"
#include "battle/hits/hit_guard_path.h"
#include "battle/hits/hit_outcome.h"
#include "battle/hits/record_side.h"
#include "battle/hits/hit_records.h"
#include "battle/hits/reaction_word.h"
#include "battle/pair_event.h"
#include "battle/shots/shot_object.h"
#include "core/spine/game_records.h"
#include "fighters/chr_slots.h"
#include "fighters/chr_status.h"

namespace {

constexpr uint32_t kKnockDownMark = 0x4000;   // flags A
constexpr uint32_t kThrow = 0x2, kNoAttackerGauge = 0x40000, kThrowChain = 0x100000, kFinisher = 0x800000,
                   kChainedThrow = 0x80000;     // flags B
constexpr uint32_t kCursed = 0x40000000, kCursedProperty = 0x80000;
constexpr int32_t kRecordMode = 6, kCountTop = 9999;

bool thrown(const HitVolumeSet* s) { return (s->flags_b & kThrow) != 0; }


void hit_bookkeeping(HitContext& h) {
  FighterObject *a = h.attacker, *d = h.defender;
  HitVolumeSet* s = h.attack;
  h.landed = 1;
  // 0x200 is the landed bit that the melee pass looks for in +540 before it counts a hit.
  h.defender_flags |= 0x2000200;
  h.attacker_flags |= 0xC0;
  // combo_hits is still the count before this hit, so only the opening hit of a combo adds to
  // clean_hits.
  if (GameBattle.game_mode == kRecordMode && BtlOnRecordSide(a) && a->combo_hits == 0 &&
      (s->flags_b & kFinisher) == 0 && a->clean_hits < kCountTop)
    ++a->clean_hits;
  // From here BtlCanSetHit refuses the defender until this bit is cleared.
  if ((s->flags_a & kKnockDownMark) != 0 && (h.word & kReactKnockDown) != 0) d->status[kFighterStatus556] |= 0x8;
  // A negative rate means the set brings none and the attacker keeps the rate of an earlier hit.
  if (s->attacker_gain_rate >= 0.0f) a->combo_gauge_rate = s->attacker_gain_rate;
  if (thrown(s) && (d->status[kFighterStatus532] & 0x100000) != 0 && (d->status[kFighterStatus556] & 0x10000) == 0) {
    // With the chain flag the set must have exactly one hit; without it the set must belong to the
    // current action and no second combo may be running.
    const bool chained = (s->flags_b & kThrowChain) != 0 ? s->hits == 1
                                                         : s->window_id == a->action && a->second_combo_count == 0;
    if (chained) {
      h.attacker_flags |= 0x20000000;
      s->flags_b |= kChainedThrow;
    }
  }
  h.counter = GameEventBlock.counter_hit_rule == 1 && (h.word & kReactCounter) != 0 ? 1 : 0;
}

void apply_damage(HitContext& h) {
  BtlApplyDamage(h.defender, h.damage);
  // Kept on the attacker because the combo damage is added up from it after the resolution.
  h.attacker->last_hit_damage = h.damage;
}

void gauge(HitContext& h) {
  FighterObject *a = h.attacker, *d = h.defender;
  const HitVolumeSet* s = h.attack;
  if ((a->status[kFighterStatus556] & 0x10) != 0) return;
  if (!thrown(s) && (s->flags_b & kNoAttackerGauge) == 0 && (d->status[kFighterStatus568] & 0x2) == 0) {
    // A basis of 500 with factor and rate at 1 gives 0.05. Once the defender has already taken 50
    // combo hits, the gain falls to a token 0.0001.
    float g = static_cast<float>(h.gauge_basis) / 10000.0f * s->attacker_gain_factor * a->combo_gauge_rate;
    if ((h.attacker_flags & 0x40) != 0 && d->combo_taken[0] >= 50) g = 0.0001f;
    BtlAddGauge(a, g);
  }
  if ((d->state_flags & 0x8) != 0 && (d->state_flags & 0x20) == 0) return;
  // Zeroed only after the attacker's gain was worked out, so a finisher still pays its attacker
  // while the defender's proportional share becomes 0.
  if ((s->flags_b & kFinisher) != 0 || thrown(s)) h.gauge_basis = 0;
  const float fixed = s->defender_gain;
  // A fixed gain within 0.001 of zero counts as none, and a hit that did not land uses the
  // proportional share.
  if ((h.defender_flags & 0x200) != 0 && (fixed >= 0.001f || fixed <= -0.001f))
    BtlAddGauge(d, fixed);
  else
    BtlAddGauge(d, static_cast<float>(h.gauge_basis) / 10000.0f * GameOptions.defender_gauge_rate);
}

// Steps 13-18: the cap, the scenario rules, the damage applied, gauge, score and records.
int32_t settle(HitContext& h, uint32_t built_word, HitVolumeSet* saved) {
  // The cap and mode rule must precede apply_damage, as gauge, score and records follow the final
  // amount.
  BtlNonLethalCap(&h);
  if ((h.defender_flags & 0x800) == 0) h.damage = BtlModeDamageRule(h.attacker, h.defender, h.damage);
  apply_damage(h);
  gauge(h);
  if ((h.defender_flags & 0x800) == 0) BtlAddScore(h.attacker, h.damage, 0, 1);
  BtlHitRecords(&h, built_word);
  // Put back only after the records, which take the set as this hit used it.
  if (h.restore != 0) HitSetCopyReaction(h.attack, saved);
  return 1;
}

}  // namespace

extern "C" {

int32_t resolve_hit(FighterObject* a, HitVolumeSet* s, FighterObject* d, const SdkVec3* point, const SdkVec3* direction,
                    const ShotObject* shot) {
  HitContext h{};
  h.attacker = a;
  h.attack = s;
  h.defender = d;
  h.shot = shot;
  h.point = point;
  h.direction = direction;
  // Keeps the airborne bit 0x4 and bit 0x8 but drops the landed and combo-broke bits of an earlier
  // hit.
  h.defender_flags = d->status[kFighterStatus540] & 0xC;
  h.attacker_flags = a->status[kFighterStatus540];
  h.effect_id = s->effects[0];
  h.effect_variant = s->effect_variants[0];
  h.level = -1;
  BtlBaseDamage(&h);
  HitVolumeSet saved;
  switch (BtlCatchAndGrab(&h)) {
    case kHitCaught: return settle(h, h.word, &saved);
    case kHitRefused: return 0;
    default: break;
  }
  a = h.attacker;  // a companion's catch is its owner's
  h.front = BtlHitFront(&h) ? 1 : 0;
  if (BtlHitEscape(&h) != 0) return 0;
  // Must come before BtlBuildReactionWord, which overwrites these fields. The returns above need
  // no copy back.
  HitSetCopyReaction(&saved, s);
  // The same two conditions that make the word builder force a set flight.
  h.restore = ChrTestTimedState(d, kCursed, -1) == 1 || (AttachHitProperties(a, d, nullptr, 0, 0) & kCursedProperty) != 0;
  h.word |= BtlBuildReactionWord(a, s, d, h.front, shot);
  // Taken now because later steps work on h.word through the context, while the records need the
  // word as built.
  const uint32_t built_word = h.word;
  h.level = BtlStrengthLevel(h.word);
  bool as_hit = BtlIsGuarded(d, s) == 0;
  if (!as_hit) {
    switch (BtlGuardPath(&h)) {
      // A just defence settles at once and skips the hit-stop request.
      case kGuardJustDefended: return settle(h, built_word, &saved);
      // A broken guard goes on as a full hit; other guarded results skip the bookkeeping and
      // damage chain but still settle.
      case kGuardBrokeIntoHit: as_hit = true; break;
      default: break;
    }
  }
  if (as_hit) {
    hit_bookkeeping(h);
    BtlDamageChain(&h);
    BtlHitOutcome(&h);
    if (BtlHitEvents(&h) == 0) {
      // settle is not reached on this path, so the set is put back here.
      if (h.restore != 0) HitSetCopyReaction(s, &saved);
      return 0;
    }
  }
  BtlHitStopRequest(&h);
  return settle(h, built_word, &saved);
}

}  // extern "C"
