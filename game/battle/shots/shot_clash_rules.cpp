/*
 * Prices a clash in hits, charges it to a shot's `hits_used` and shows the effects of the contact.
 * ShotAddClashCost adds the price without testing the limit, so a caller learns from ShotIsSpent
 * whether the shot is used up and ends it with ShotEndWith. The effect functions read each shot's
 * contact point and direction from its task, so those must be written first.
 */
#include "battle/shots/shot_clash_rules.h"

#include "battle/shots/shot_prepare.h"
#include "effects/hits/eft_hit_effect.h"
#include "fighters/hit_set.h"

namespace {

constexpr uint32_t kEnded = 0x80000000u;
constexpr uint32_t kFlatCost = 0x80;              // class flags
constexpr uint32_t kWeightless = 0x2;             // set +40: a set that costs nothing to meet
constexpr uint32_t kNoMarks = 0x8000;             // behaviour flags
constexpr int32_t kFighterTarget = 0, kShotTarget = 1, kClashEffect = 3;

struct IgnoreRule {
  uint32_t behaviour;  // the ignoring shot's +24 bit
  int which;           // the other's word: 0 class flags, 1 mode flags
  uint32_t bit;
};
// One matching row is enough: a shot with behaviour bit 0x20 passes through another whose mode
// flags hold 0x400000. ShotsMayClash tries both directions, so either shot can refuse the clash
// for both.
constexpr IgnoreRule kIgnores[] = {{0x4, 0, 0x1}, {0x8, 0, 0x2}, {0x20, 1, 0x400000}};

bool ignores(const ShotObject* s, const ShotObject* other) {
  for (const IgnoreRule& r : kIgnores) {
    const uint32_t word = r.which == 0 ? other->class_flags : other->mode_flags;
    if ((s->behaviour_flags & r.behaviour) != 0 && (word & r.bit) != 0) return true;
  }
  return false;
}

float flat_cost(int32_t other_strength) {
  if (other_strength == 1) return 2.0f;
  return other_strength == 2 || other_strength == 3 ? 3.0f : 1.0f;
}

// The cheaper cost of a set at least as strong as the other's (b own, a the other's).
float relative_cost(int32_t b, int32_t a, float flat) {
  // Strength 2 pays 0.5 against 1 and 0.25 against 0, so four clashes with strength 0 use up one
  // hit. Strengths above 2 have no discount and fall through to the flat price.
  if (b == a) return 1.0f;
  if (b == 2) return a == 1 ? 0.5f : a == 0 ? 0.25f : flat;
  if (b == 1 && a == 0) return 0.5f;
  return flat;
}

}  // namespace

extern "C" {

int32_t ShotsMayClash(const ShotObject* a, const ShotObject* b) { return ignores(a, b) || ignores(b, a) ? 0 : 1; }

float ShotClashCost(const ShotObject* s, const HitVolumeSet* set, const ShotObject* other, const HitVolumeSet* other_set) {
  const bool own_weightless = (set->flags_b & kWeightless) != 0;
  const bool other_weightless = other_set != nullptr && (other_set->flags_b & kWeightless) != 0;
  // A weightless set meets an ordinary set, or none, for free. If both are weightless, neither is
  // free and each pays the flat price.
  if (own_weightless && !other_weightless) return 0.0f;
  const int32_t a = other_set == nullptr ? 0 : other_set->strength, b = set->strength;
  const float flat = flat_cost(a);
  const bool flat_rule = (s->class_flags & kFlatCost) != 0 || (other != nullptr && (other->class_flags & kFlatCost) != 0);
  // The weaker side pays by the other's strength: 0 against 2 costs 3.0, while the 2 pays only
  // 0.25 for the same clash.
  if (flat_rule || own_weightless || other_weightless || b < a) return flat;
  return relative_cost(b, a, flat);
}

float ShotAddClashCost(ShotObject* s, const HitVolumeSet* set, const ShotObject* other, const HitVolumeSet* other_set) {
  const float cost = ShotClashCost(s, set, other, other_set);
  s->hits_used += cost;
  return cost;
}

int32_t ShotClashHook(ShotObject*, ShotObject*, int32_t winner) { return winner; }

// A negative limit is never spent, while a limit of 0 is spent before any hit.
int32_t ShotIsSpent(const ShotObject* s) { return s->hits_used >= s->hit_limit && s->hit_limit >= 0.0f ? 1 : 0; }

void ShotEndWith(ShotObject* s, uint32_t event) {
  ShotSetEvent(s, event);
  s->state |= kEnded;
}

void ShotUseOneHit(ShotObject* s) {
  if (s->hit_limit <= 0.0f) return;
  // With a limit of 3, 1.5 used becomes 2 and not 2.5, so this call alone cannot spend the shot.
  const float used = s->hits_used + 1.0f, top = s->hit_limit - 1.0f;
  s->hits_used = used < top ? used : top;
}

void ShotSetStrikes(HitVolumeSet* set, FighterObject* owner, FighterObject* other, const void* target, int32_t type,
                    int32_t slot, const SdkVec3* point, const SdkVec3* direction, const ShotObject* shot) {
  if (HitSetCanHit(set, target, type) == 0) return;
  HitSetMarkHit(set, target, type);
  EftSpawnHitEffect(owner, other, point, direction, set, set->effects[slot], set->effect_variants[slot], shot);
}

void ShotPairHitEffects(ShotObject* t, ShotObject* u, FighterObject* t_owner, FighterObject* u_owner) {
  // The flag on either shot silences both sides, and then neither set is marked.
  if (((t->behaviour_flags | u->behaviour_flags) & kNoMarks) != 0) return;
  const ShotTaskWork* tw = ShotTaskOf(t);
  const ShotTaskWork* uw = ShotTaskOf(u);
  if (tw != nullptr)
    ShotSetStrikes(&t->set, t_owner, u_owner, u, kShotTarget, kClashEffect, &tw->contact_point, &tw->contact_direction, t);
  if (uw != nullptr)
    ShotSetStrikes(&u->set, u_owner, t_owner, t, kShotTarget, kClashEffect, &uw->contact_point, &uw->contact_direction, u);
}

void ShotGuardHitEffects(ShotObject* s, FighterObject* a, FighterObject* d, const SdkVec3* point, const SdkVec3* dir) {
  const ShotTaskWork* w = ShotTaskOf(s);
  // Without a task only the shot's own strike is skipped; the defender's strike uses the caller's
  // point and direction.
  if (w != nullptr)
    ShotSetStrikes(&s->set, a, d, d, kFighterTarget, kClashEffect, &w->contact_point, &w->contact_direction, s);
  ShotSetStrikes(&d->attack_set, d, a, s, kShotTarget, kClashEffect, point, dir, s);
}

}  // extern "C"
