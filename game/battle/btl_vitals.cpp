#include "battle/btl_vitals.h"

#include "fighters/chr_slots.h"

namespace {

constexpr float kGaugeTop = 3.0f;

const FighterObject* vitals_of(const FighterObject* fighter) {
  if ((fighter->state_flags & kFighterSharesOwnerVitals) == 0) return fighter;
  const FighterObject* owner = ChrGetOwner(fighter);
  return owner != nullptr ? owner : fighter;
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

uint32_t ChrTestCondBits(const FighterObject* fighter, uint32_t mask) {
  return fighter == nullptr ? 0 : fighter->command_conditions & mask & 0xFFFF;
}

}  // extern "C"
