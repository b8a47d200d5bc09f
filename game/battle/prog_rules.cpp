/*
 * Stores the 64 rule bits in two words; bit 37, for example, is bit 5 of word 1.
 */
#include "battle/prog_rules.h"

ProgRuleBits GameProgRule;

extern "C" {

int32_t ProgRuleTestBit(int32_t n) {
  if (n < 0 || n > 63) return 0;
  return static_cast<int32_t>((GameProgRule.row_bits[n / 32] >> (n % 32)) & 1u);
}

void ProgRuleSetBits(uint32_t low, uint32_t high) {
  GameProgRule.row_bits[0] = low;
  GameProgRule.row_bits[1] = high;
}

}  // extern "C"
