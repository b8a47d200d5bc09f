// The input filter: timed states seal buttons and reverse directions.
#include "fighters/chr_conditions.h"

#include "battle/char_info.h"
#include "fighters/chr_status.h"

namespace {

bool has(const FighterObject* f, uint32_t mask) { return ChrTestTimedState(f, mask, kChrAllTimedStates) != 0; }

uint32_t swapped(uint32_t word, uint32_t a, uint32_t b) {
  const uint32_t out = word & ~(a | b);
  return out | ((word & a) != 0 ? b : 0) | ((word & b) != 0 ? a : 0);
}

}  // namespace

extern "C" uint32_t ChrFilterInput(const FighterObject* f, uint32_t word) {
  if (f == nullptr) return word;
  if (has(f, 0x1000)) word &= ~0x80u;
  if (has(f, 0x2000)) word &= ~0x40u;
  if (ProgCharHasFlag(f->character, 1) != 0 && has(f, 0x1)) word &= ~0x20u;
  if (has(f, 0x100000)) word &= ~0x10u;
  if (has(f, 0x200000)) word = swapped(swapped(word, 0x1, 0x2), 0x4, 0x8);
  if (has(f, 0x400000)) word = swapped(word, 0x40, 0x80);
  return word;
}
