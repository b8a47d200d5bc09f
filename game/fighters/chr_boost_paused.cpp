/*
 * Answers 1 for the global holds before looking at the fighter, so even null gets 1 during a
 * hit-stop.
 */
#include "fighters/chr_boost_paused.h"

#include "battle/battle_activity.h"
#include "battle/battle_state.h"
#include "battle/pair_event.h"

extern "C" int32_t ChrBoostPaused(const FighterObject* fighter) {
  if (BtlAnyHitStop() != 0 || BtlAnyStopCounter() != 0 || GameEventBlock.event.kind != 0) return 1;
  return fighter != nullptr && (fighter->status[kFighterStatus532] & 0x3008000) != 0 ? 1 : 0;
}
