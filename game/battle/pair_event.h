// The two-fighter event state at its fixed address, as the camera reads it: the running
// event's kind, its two fighters' slots and its step.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct PairEventState {
  int32_t kind;  // 0 none, 1, 2, 8 rush, 7 hold, 9 team attack
  int32_t pending_kind;
  int32_t slots[2];
  int32_t pending_slots[2];
  int32_t step;
};
static_assert(sizeof(PairEventState) == 28);

PairEventState* BtlPairEvent(void);

SDK_EXTERN_C_END
