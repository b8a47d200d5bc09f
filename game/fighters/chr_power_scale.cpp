/*
 * Answers the owner's power factor whenever ChrGetOwner finds one, ignoring the fighter's own.
 */
#include "fighters/chr_power_scale.h"

#include "fighters/chr_slots.h"

extern "C" float ChrGetPowerScale(const FighterObject* fighter) {
  if (fighter == nullptr) return 1.0f;
  const FighterObject* owner = ChrGetOwner(fighter);
  return (owner != nullptr ? owner : fighter)->power_factor;
}
