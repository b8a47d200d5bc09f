/*
 * Keeps one meter per side on its lead fighter and sends every access there: player 3 reads and
 * writes player 1's.
 */
#include "fighters/chr_side_meter.h"

#include "fighters/chr_slots.h"

namespace {

FighterObject* side_lead(const FighterObject* fighter) {
  return fighter != nullptr ? ChrGetByPlayer(fighter->player % 2) : nullptr;
}

}  // namespace

extern "C" {

float ChrGetSideMeter(const FighterObject* fighter) {
  const FighterObject* lead = side_lead(fighter);
  return lead != nullptr ? lead->side_meter : 0.0f;
}

void ChrSetSideMeter(const FighterObject* fighter, float value) {
  FighterObject* lead = side_lead(fighter);
  // Without a lead the value is dropped, and a later read gives 0.
  if (lead != nullptr) lead->side_meter = value;
}

float ChrGetTagGauge(const FighterObject* fighter) { return ChrGetSideMeter(fighter); }

}  // extern "C"
