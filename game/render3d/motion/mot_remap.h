// The node remap tables: a count (90), then the node each node number plays. The mirror
// table swaps the left and right limbs of the fighter skeleton.
#pragma once

#include <stdint.h>

enum { kMotRemapNodes = 90 };

struct MotRemapTables {
  int16_t normal[kMotRemapNodes + 1];
  int16_t mirror[kMotRemapNodes + 1];
};

extern const MotRemapTables MotRemap;
