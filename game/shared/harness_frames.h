/* The battle harness's record of a frame, written by the guest and read by the host tests:
   per fighter of slots 0 and 1 its pad's buttons, input words, actions, position, facing,
   status words, speeds, special-move match and action-program decisions after the frame. */
#ifndef SHARED_HARNESS_FRAMES_H
#define SHARED_HARNESS_FRAMES_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum { kHarnessFighters = 2, kHarnessMaxFrames = 600 };

typedef struct HarnessFighterFrame {
  uint32_t pad_buttons;         /* the pad record's held buttons, 0 without a pad */
  uint32_t input_held;          /* +7032 */
  uint32_t input_pressed;       /* +7036 */
  int32_t action;               /* +1512 */
  int32_t committed_action;     /* +1516 */
  int32_t previous_action;      /* +1520 */
  int32_t requested_action;     /* +1524 */
  float action_time;            /* +1660 */
  float position[3];            /* +1280 */
  int32_t facing;               /* +1328 */
  uint32_t s540;
  uint32_t s560;
  float speed_forward;          /* +1372 */
  float speed_y;                /* +1348 */
  float carried_speed;          /* +1400 */
  float slide_speed;            /* +1408 */
  float wall_push[3];           /* +1488 */
  int32_t matched_action;       /* +10804: the special move matched, -1 none */
  int32_t matched_frames;       /* +10812 */
  int32_t decision_actions[2];  /* the decision ring's actions (+9228, +9284) */
  int32_t decision_write;       /* +9340 */
} HarnessFighterFrame;

typedef struct HarnessFrame {
  HarnessFighterFrame fighters[kHarnessFighters];
} HarnessFrame;

SHARED_STATIC_ASSERT(sizeof(HarnessFighterFrame) == 104, "HarnessFighterFrame");

#endif
