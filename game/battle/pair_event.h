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
  int32_t next_step;  // +32: written by the fighters' step handlers; 0 ends the event
  uint32_t saved_targets[2];  // +36: the two fighters' opponents before the event
  int32_t log_position;       // +44: the press log's position or count, 0-59
  uint32_t press_log[60];     // +48: the attacker's recorded presses
  int32_t intro_frames;       // +288
  int32_t replayed;           // +292: replayed presses, with the waits and neutral lookups
  int32_t step_timer;         // +296
  int32_t end_counter;        // +300: frames of kind 2's end
  uint8_t reserved_304[48];
  uint32_t hold_input;  // +352: the hold event's input bits, 1 the first fighter, 2 any other
  uint8_t reserved_356[12];
  int32_t boost_override;
};
static_assert(sizeof(BtlEventBlock) == 372);
static_assert(__builtin_offsetof(BtlEventBlock, boost_override) == 368);
static_assert(__builtin_offsetof(BtlEventBlock, next_step) == 32);
static_assert(__builtin_offsetof(BtlEventBlock, press_log) == 48);
static_assert(__builtin_offsetof(BtlEventBlock, step_timer) == 296);
static_assert(__builtin_offsetof(BtlEventBlock, hold_input) == 352);

extern BtlEventBlock GameEventBlock;

PairEventState* BtlPairEvent(void);
// 1 while a kind-2 event in steps 2-6 holds the two fighters of its slots (both 0-11 and in use).
int32_t BtlEventHoldsPair(void);

SDK_EXTERN_C_END
