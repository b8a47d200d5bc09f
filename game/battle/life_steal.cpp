/*
 * Adds the damage first, asks whether the fighter is now defeated and takes it back if so, which
 * means a combo hit is counted only for a loss that stands.
 */
#include "battle/life_steal.h"

#include "battle/battle_defeat.h"
#include "battle/btl_vitals.h"
#include "battle/hits/combo_hits.h"
#include "battle/pair_event.h"
#include "fighters/chr_slots.h"

namespace {

FighterObject* receiver_of(const FighterObject* f) {
  const PairEventState* event = BtlPairEvent();
  if (event->kind != 0) {
    if (FighterObject* first = ChrGetBySlot(event->slots[0])) return first;
  }
  return ChrGetTarget(f);
}

}  // namespace

extern "C" int32_t BtlLifeSteal(FighterObject* f) {
  if (f == nullptr) return 0;
  FighterObject* receiver = receiver_of(f);
  if (receiver == nullptr || receiver->darkened == 0) return 0;
  // 103 life gives 25; 3 or less gives 0 and nothing is taken.
  const int32_t n = BtlLifeLeft(f) / 4;
  if (n <= 0) return 0;
  BtlAddPendingDamage(f, n);
  if (BtlIsDefeated(f) != 0) {
    BtlAddPendingDamage(f, -n);
    return 0;
  }
  BtlAddComboHits(receiver, 1, n);
  return 1;
}
