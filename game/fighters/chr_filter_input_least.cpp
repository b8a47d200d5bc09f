// The input filter as the action programs need it, until the command conditions' own lands.
#include "fighters/chr_filter_input.h"

#include "battle/char_info.h"
#include "fighters/chr_status.h"

namespace {

uint32_t swap_bits(uint32_t word, uint32_t a, uint32_t b) {
  const uint32_t both = word & (a | b);
  if (both == a || both == b) word ^= a | b;
  return word;
}

}  // namespace

extern "C" {

uint32_t ChrFilterInput(const FighterObject* fighter, uint32_t word) {
  if (fighter == nullptr) return word;
  auto timed = [fighter](uint32_t mask) { return ChrTestTimedState(fighter, mask, kChrAllTimedStates) != 0; };
  if (timed(0x1000)) word &= ~0x80u;
  if (timed(0x2000)) word &= ~0x40u;
  if (ProgCharHasFlag(fighter->character, 1) != 0 && timed(0x1)) word &= ~0x20u;
  if (timed(0x100000)) word &= ~0x10u;
  if (timed(0x200000)) word = swap_bits(swap_bits(word, 0x1, 0x2), 0x4, 0x8);
  if (timed(0x400000)) word = swap_bits(word, 0x40, 0x80);
  return word;
}

}  // extern "C"
