/*
 * Tests the flags of one timed state, or of the whole array for entry -1, stopping at the first
 * match; remaining frames are not looked at.
 */
#include "fighters/chr_timed_state.h"

extern "C" int32_t ChrTestTimedState(const FighterObject* fighter, uint32_t mask, int32_t entry) {
  if (fighter == nullptr || (fighter->state_flags & kChrNoTimedStates) != 0) return 0;
  if (entry < -1 || entry >= kFighterTimedStates) return 0;
  const int32_t first = entry < 0 ? 0 : entry, last = entry < 0 ? kFighterTimedStates - 1 : entry;
  for (int32_t n = first; n <= last; ++n) {
    if ((fighter->timed_states[n].flags & mask) != 0) return 1;
  }
  return 0;
}
