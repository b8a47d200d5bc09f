// The two-fighter event block at its fixed address: the hit resolver's two rule bytes, then the
// event state (the running event's kind, its fighters' slots, its step, the press log, the
// others' saved stops, the clash, and at its end the word that overrides the boost mode).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kEventPressLog = 60, kEventSavedStops = 12 };

struct PairEventState {
  int32_t kind;  // 0 none; 1, 2, 8 paired events; 7 clash; 9 team attack
  int32_t pending_kind;
  int32_t slots[2];          // fighters A and B, -1 none
  int32_t pending_slots[2];
  int32_t step;              // +24
  int32_t next_step;         // +28: a change makes the driver step the event
  uint32_t saved_targets[2]; // +32: the two fighters' opponents (their target records' first words) at the start
  int32_t log_position;      // +40: the press log's position or count, 0-59
  uint32_t press_log[kEventPressLog];  // +44: the attacker's recorded presses
  int32_t intro_frames;      // +284: cleared at every step change
  int32_t replayed;          // +288: replayed presses with the waits and neutral lookups; cleared at the start of events
  int32_t step_timer;        // +292: the step's timer; 0x10000 right after the listed step changes
  int32_t end_counter;       // +296: frames of kind 2's end; cleared at every step change
  int32_t saved_stops[kEventSavedStops];  // +300: the other objects' stops, by slot
  uint32_t clash_input;      // +348: 0x1 (the first fighter) pushes the balance up, 0x2 (any other) down
  int32_t clash_balance;     // +352: positive favours A
  int32_t clash_ticks;       // +356
  uint32_t word_360;         // +360
  int32_t boost_override;    // +364
};
static_assert(sizeof(PairEventState) == 368);
static_assert(__builtin_offsetof(PairEventState, next_step) == 28);
static_assert(__builtin_offsetof(PairEventState, intro_frames) == 284);
static_assert(__builtin_offsetof(PairEventState, saved_stops) == 300);
static_assert(__builtin_offsetof(PairEventState, clash_input) == 348);
static_assert(__builtin_offsetof(PairEventState, clash_ticks) == 356);
static_assert(__builtin_offsetof(PairEventState, boost_override) == 364);

struct BtlEventBlock {
  uint8_t fixed_stun_rule;    // the hit resolver's rule bytes: 0 and 1 at every phase start
  uint8_t counter_hit_rule;
  uint8_t pad_2[2];
  PairEventState event;
};
static_assert(sizeof(BtlEventBlock) == 372);

extern BtlEventBlock GameEventBlock;

PairEventState* BtlPairEvent(void);
// Zero-fills the event state (the rule bytes stay).
void BtlEventsClear(void);
// 1 when the running event is a paired one (kinds 1, 2 and 8).
int32_t BtlIsEventKindA(void);
// 1 while a kind-2 event in steps 2-6 holds the two fighters of its slots (both 0-11 and in use).
int32_t BtlEventHoldsPair(void);

SDK_EXTERN_C_END
