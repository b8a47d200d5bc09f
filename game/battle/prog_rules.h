// The current mode-3 rule record as far as the 2D widgets read it: the 64 bits of its row
// table, which the progress rules fill; and whether the tournament's current match is
// between computer players only.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ProgRuleRecord {
  uint32_t row_bits[2];  // bit n of the row table: word n / 32, bit n % 32
};

extern ProgRuleRecord GameProgRule;

// Bit n (0-63) of the row table; 0 for any other n.
int32_t ProgRuleTestBit(int32_t n);
void ProgRuleSetBits(uint32_t low, uint32_t high);
// In game mode 3, 1 when the tournament entries that players 0 and 1 stand for are both
// computer-controlled (a player without an entry counts as not); else 0. The variant is not
// read.
int32_t ProgMode3Query(int32_t variant);

SDK_EXTERN_C_END
