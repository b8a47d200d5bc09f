/* The pause block at its fixed guest address: play stands still while `value` is non-zero.
   Scripts reach it through their base register 55; the host reads it too. */
#ifndef SHARED_PAUSE_STATE_H
#define SHARED_PAUSE_STATE_H

#include <stdint.h>

#include "shared/shared_assert.h"

/* `value`: 0 running, 15 paused (also during the resume delay), 8 during a forced freeze. */
enum { kPauseValuePaused = 15, kPauseValueFrozen = 8, kPauseResumeDelay = -4 };

typedef struct PauseState {
  int16_t value;
  int16_t toggle;      /* 0 running, 15 paused, -4..-1 resume delay, 8 forced freeze */
  int16_t disable;     /* negative: pausing is off; otherwise 0 */
  int16_t countdown;   /* frames left of a forced freeze */
  int32_t mode;        /* mode 2 also sends the pause request to the tasks */
  uint32_t callback;   /* guest code address of a callback that replaces the update, or 0 */
  uint32_t argument;   /* the callback's argument: a main-heap block the pause block owns */
  int32_t remap_value; /* what the pad-remap hook gave when pausing */
  uint8_t lock;        /* non-zero: the button does not resume */
  uint8_t unused_25[3];
  uint32_t word_28;
  int32_t disable_copy[2];
  uint32_t words_40[7];
} PauseState;

SHARED_STATIC_ASSERT(sizeof(PauseState) == 68, "PauseState is 68 bytes");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, toggle) == 2, "PauseState toggle");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, disable) == 4, "PauseState disable");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, countdown) == 6, "PauseState countdown");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, mode) == 8, "PauseState mode");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, callback) == 12, "PauseState callback");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, argument) == 16, "PauseState argument");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, remap_value) == 20, "PauseState remap");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, lock) == 24, "PauseState lock");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, word_28) == 28, "PauseState +28");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, disable_copy) == 32, "PauseState copies");
SHARED_STATIC_ASSERT(__builtin_offsetof(PauseState, words_40) == 40, "PauseState +40");

#endif
