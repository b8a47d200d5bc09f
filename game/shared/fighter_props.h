/* A fighter's prop records: a separate model whose joints follow joints of the fighter's
   body model, with a position offset and a scale that scripts drive. */
#ifndef SHARED_FIGHTER_PROPS_H
#define SHARED_FIGHTER_PROPS_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum { kFighterProps = 8, kPropJoints = 4 };

/* Bits of a prop record's flag word. */
enum { kPropShown = 0x1, kPropOffsetSet = 0x2, kPropKeepMatrix = 0x4 };

/* A value moving from start to end over time (cleared: not set). */
typedef struct PropOffset {
  uint8_t set;
  uint8_t reserved_1[3];
  float current[3];  /* +4 */
  float start[3];    /* +16 */
  float end[3];      /* +28 */
  int32_t time;      /* +40: 0 when set */
  int32_t params[2]; /* +44 */
} PropOffset;

typedef struct PropRecord {
  uint32_t flags;
  uint32_t model;                    /* +4: the prop's model instance */
  int32_t joints[kPropJoints];       /* +8: prop joint ids, -1 an empty pair */
  int32_t body_joints[kPropJoints];  /* +24: the fighter's joints they follow */
  PropOffset position;               /* +40 */
  PropOffset offset_2;               /* +92 */
  PropOffset scale;                  /* +144 */
  int32_t joint_word;                /* +196 */
} PropRecord;

SHARED_STATIC_ASSERT(sizeof(PropOffset) == 52, "PropOffset");
SHARED_STATIC_ASSERT(sizeof(PropRecord) == 200, "PropRecord");

#endif
