/*
 * Both queries go through one check of the pointer and slot, so a null fighter or a slot outside
 * the table reads 0 instead of memory beyond its ends.
 */
#include "fighters/chr_action.h"

ChrActionWords ChrActionTable[kObjectSlots];

namespace {

const ChrActionWords* words_of(const FighterObject* fighter) {
  if (fighter == nullptr || fighter->slot < 0 || fighter->slot >= kObjectSlots) return nullptr;
  return &ChrActionTable[fighter->slot];
}

}  // namespace

uint32_t ChrMotionFlags(const FighterObject* fighter) {
  const ChrActionWords* words = words_of(fighter);
  return words != nullptr ? words->motion_flags : 0;
}

int32_t ChrActionSubState(const FighterObject* fighter) {
  const ChrActionWords* words = words_of(fighter);
  return words != nullptr ? words->sub_state : 0;
}
