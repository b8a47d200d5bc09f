/*
 * Reads of life and gauge first resolve which fighter holds the vitals, then compute from that
 * one's fields. Damage is stored rather than life, so full life is damage 0 and defeat is damage
 * equal to the maximum. Ordinary hits and heals are only queued as pending damage for the frame
 * step to apply, while the maximum-life and set-life calls write the damage at once.
 */
#include "battle/btl_vitals.h"

#include "battle/param_sets.h"
#include "fighters/chr_slots.h"

namespace {

constexpr float kGaugeTop = 3.0f;

const FighterObject* vitals_of(const FighterObject* fighter) {
  if ((fighter->state_flags & kFighterSharesOwnerVitals) == 0) return fighter;
  const FighterObject* owner = ChrGetOwner(fighter);
  return owner != nullptr ? owner : fighter;
}

// The maximum changed by `resize`, the damage keeping the ratio of life left.
template <typename Resize>
int32_t keep_ratio(FighterObject* f, Resize resize) {
  if (f == nullptr) return 0;
  // The ratio must be read before the maximum is recomputed, or the old damage would be measured
  // against the new maximum. With 250 damage of 1000 the ratio is 0.75; a new maximum of 2000 then
  // gives 500 damage.
  const float r = BtlLifeRatio(f);
  ChrRecomputeMaxLife(f);
  f->max_life = resize(f->max_life);
  const auto damage = static_cast<int32_t>(static_cast<float>(f->max_life) * (1.0f - r));
  f->damage = damage < f->damage_floor ? f->damage_floor : damage;
  return f->damage;
}

}  // namespace

extern "C" {

int32_t BtlLifeLeft(const FighterObject* fighter) {
  if (fighter == nullptr) return 0;
  const FighterObject* v = vitals_of(fighter);
  const int64_t left = int64_t{v->max_life} - v->damage;
  return left > 0 ? static_cast<int32_t>(left > INT32_MAX ? INT32_MAX : left) : 0;
}

float BtlLifeRatio(const FighterObject* fighter) {
  if (fighter == nullptr) return 0.0f;
  const FighterObject* v = vitals_of(fighter);
  // Tested before the maximum, so an undamaged fighter answers 1 even with a maximum of 0.
  if (v->damage == 0) return 1.0f;
  if (v->max_life <= 0 || v->damage >= v->max_life) return 0.0f;
  return static_cast<float>(v->max_life - v->damage) / static_cast<float>(v->max_life);
}

float BtlGetGauge(const FighterObject* fighter) {
  if (fighter == nullptr) return 0.0f;
  const float gauge = vitals_of(fighter)->gauge;
  return gauge > kGaugeTop ? kGaugeTop : gauge;
}

void BtlAddPendingDamage(FighterObject* fighter, int32_t n) {
  if (fighter != nullptr) const_cast<FighterObject*>(vitals_of(fighter))->pending_damage += n;
}

int32_t ChrScaleMaxLife(FighterObject* fighter, float x) {
  return keep_ratio(fighter, [x](int32_t max) { return static_cast<int32_t>(static_cast<float>(max) * x); });
}

int32_t ChrSetMaxLife(FighterObject* fighter, int32_t n) {
  return keep_ratio(fighter, [n](int32_t) { return n; });
}

void ChrSetLife(FighterObject* fighter, int32_t n) {
  if (fighter == nullptr) return;
  const int64_t damage = int64_t{fighter->max_life} - n;
  // With a maximum of 1000, n = 300 gives 700 damage; an n above the maximum ends at the damage
  // floor, a negative one at 1000.
  fighter->damage = static_cast<int32_t>(damage < fighter->damage_floor ? fighter->damage_floor
                                         : damage > fighter->max_life   ? fighter->max_life
                                                                        : damage);
  fighter->pending_damage = 0;
}

uint32_t ChrTestCondBits(const FighterObject* fighter, uint32_t mask) {
  // Answers the matching bits themselves, not 0 or 1.
  return fighter == nullptr ? 0 : fighter->command_conditions & mask & 0xFFFF;
}

}  // extern "C"
