/* The records of a fighter's action programs: the running state of each program, the
   conditions a decision carries and the two-entry decision ring. Pointers are guest
   addresses (u32) because the host compiles these records too. */
#ifndef SHARED_FIGHTER_ACTIONS_H
#define SHARED_FIGHTER_ACTIONS_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum { kActionPrograms = 72, kActionDecisions = 2 };

/* The state-word tests and minimums a decision must meet when it is taken. */
typedef struct ActionConditionBlock {
  uint32_t any_540;        /* +0: some of these +540 bits set (0 no test) */
  uint32_t none_540;       /* +4: all of these +540 bits clear (0 no test) */
  float gauge_waivable;    /* +8: waived while +560 has 0x8000 or 0x10000 */
  float gauge_minimum;     /* +12 */
  int32_t stance;          /* +16: -1 any */
  int32_t held_kinds[2];   /* +20: status kinds the fighter must hold, -1 none */
  int32_t absent_kinds[2]; /* +28: status kinds it must not hold, -1 none */
} ActionConditionBlock;

typedef struct ActionProgramEntry {
  uint32_t position;     /* +0: the next instruction; 0 once stopped until rebound */
  int32_t action;        /* +4: the action last matched or fired */
  uint32_t action_list;  /* +8: the last action-list instruction */
  int32_t earliest;      /* +12: A, the earliest action frame for input tests, -1 none */
  int32_t window_close;  /* +16: B, -1 none */
  int32_t window_open;   /* +20: C */
  uint8_t fired;         /* +24 */
  uint8_t reserved_25[3];
} ActionProgramEntry;

typedef struct ActionDecision {
  int32_t action;
  int32_t linked;        /* +4: -1 plain; else a throw attempt's connect action */
  int32_t third;         /* +8: the thrown fighter's action, -1 none */
  int32_t window_close;  /* +12 */
  int32_t window_open;   /* +16 */
  ActionConditionBlock conditions; /* +20 */
} ActionDecision;

SHARED_STATIC_ASSERT(sizeof(ActionConditionBlock) == 36, "ActionConditionBlock");
SHARED_STATIC_ASSERT(sizeof(ActionProgramEntry) == 28, "ActionProgramEntry");
SHARED_STATIC_ASSERT(sizeof(ActionDecision) == 56, "ActionDecision");

#endif
