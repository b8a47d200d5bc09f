// The current mode-3 rule's row table as far as the 2D widgets read it: 64 bits that the
// progress rules fill.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ProgRuleBits {
  uint32_t row_bits[2];  // bit n of the row table: word n / 32, bit n % 32
};

extern ProgRuleBits GameProgRule;

// Bit n (0-63) of the row table; 0 for any other n.
int32_t ProgRuleTestBit(int32_t n);
void ProgRuleSetBits(uint32_t low, uint32_t high);

SDK_EXTERN_C_END
