// The current mode-3 rule record as far as the 2D widgets and the HUD read it: the 64 bits of
// its row table, which the progress rules fill, and which sides' entries the computer plays.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct ProgRuleRecord {
  uint32_t row_bits[2];  // bit n of the row table: word n / 32, bit n % 32
  // Per side: 1 when the tournament entry that player 0 or 1 represents is computer-controlled.
  int32_t entry_computer[2];
};

extern ProgRuleRecord GameProgRule;

// Bit n (0-63) of the row table; 0 for any other n.
int32_t ProgRuleTestBit(int32_t n);
void ProgRuleSetBits(uint32_t low, uint32_t high);
// In game mode 3, 1 when the entries of both sides are computer-controlled (the round clock
// then stands); else 0. The variant is not read.
int32_t ProgMode3Query(int32_t variant);
void ProgSetEntryComputer(int32_t side, int32_t computer);

SDK_EXTERN_C_END
