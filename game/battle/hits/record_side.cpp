/*
 * Compares the fighter's team with that of player 0's; either one null gives 0.
 */
#include "battle/hits/record_side.h"

#include "fighters/chr_slots.h"

extern "C" int32_t BtlOnRecordSide(const FighterObject* f) {
  const FighterObject* zero = ChrGetByPlayer(0);
  return zero != nullptr && f != nullptr && zero->team == f->team ? 1 : 0;
}
