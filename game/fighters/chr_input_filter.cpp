// The input filter: timed states seal buttons and reverse directions.
#include "fighters/chr_conditions.h"

#include "battle/char_info.h"
#include "fighters/chr_status.h"

namespace {

// The flags of the five timed states at once (as ChrTestTimedState over all of them tests).
uint32_t timed_flags(const FighterObject* f) {
  if (ChrTestTimedState(f, ~0u, kChrAllTimedStates) == 0) return 0;
  uint32_t flags = 0;
  for (const FighterTimedState& t : f->timed_states) flags |= t.flags;
  return flags;
}

uint32_t swapped(uint32_t word, uint32_t a, uint32_t b) {
  const uint32_t out = word & ~(a | b);
  return out | ((word & a) != 0 ? b : 0) | ((word & b) != 0 ? a : 0);
}

}  // namespace

extern "C" uint32_t ChrFilterInput(const FighterObject* f, uint32_t word) {
  if (f == nullptr) return word;
  const uint32_t timed = timed_flags(f);
  if (timed == 0) return word;
  if ((timed & 0x1000) != 0) word &= ~0x80u;
  if ((timed & 0x2000) != 0) word &= ~0x40u;
  if ((timed & 0x1) != 0 && ProgCharHasFlag(f->character, 1) != 0) word &= ~0x20u;
  if ((timed & 0x100000) != 0) word &= ~0x10u;
  if ((timed & 0x200000) != 0) word = swapped(swapped(word, 0x1, 0x2), 0x4, 0x8);
  if ((timed & 0x400000) != 0) word = swapped(word, 0x40, 0x80);
  return word;
}
