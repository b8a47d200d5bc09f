// The two-fighter event state, as the camera reads it: the running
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

// The two-fighter event block at its fixed address: the event state at +4 and, at its end,
// the word that overrides the fighters' boost mode.
struct BtlEventBlock {
  uint32_t word_0;
  PairEventState event;
  uint8_t reserved_32[336];
  int32_t boost_override;
};
static_assert(sizeof(BtlEventBlock) == 372);
static_assert(__builtin_offsetof(BtlEventBlock, boost_override) == 368);

extern BtlEventBlock GameEventBlock;

PairEventState* BtlPairEvent(void);
// 1 while a kind-2 event in steps 2-6 holds the two fighters of its slots (both 0-11 and in use).
int32_t BtlEventHoldsPair(void);

SDK_EXTERN_C_END
