/* The shot scene's record of a frame, written by the guest and read by the host test: the
   shots of ids 1000 and 1001 with their state, task and motion while a fighter's list holds
   them and the notice their effect link was given this frame, and what the pool, the tasks
   and the fighters' damage hold after it. */
#ifndef SHARED_SHOT_SCENE_FRAMES_H
#define SHARED_SHOT_SCENE_FRAMES_H

#include <stdint.h>

#include "shared/shared_assert.h"

enum { kShotSceneShots = 2, kShotSceneMaxFrames = 200 };

typedef struct ShotSceneShot {
  int32_t id;             /* +44, 0 while no list holds it */
  uint32_t owner_slot;    /* the owner's object slot */
  uint32_t state;         /* +28 */
  int32_t task_state;     /* the task's +12 */
  int32_t life;           /* the task's +16 */
  float position[3];      /* +1012 */
  float speed;            /* +1060 */
  float vertical_speed;   /* +1076 */
  float hits_used;        /* +88 */
  int32_t notice;         /* the code written to its notice slot this frame, 0 none */
} ShotSceneShot;

typedef struct ShotSceneFrame {
  ShotSceneShot shots[kShotSceneShots];
  int32_t live_shots;     /* the shots on both fighters' lists */
  int32_t ids_taken;
  int32_t tasks;          /* the task pool's tasks */
  int32_t damage[2];      /* the fighters' +636 */
} ShotSceneFrame;

SHARED_STATIC_ASSERT(sizeof(ShotSceneShot) == 48, "ShotSceneShot");
SHARED_STATIC_ASSERT(sizeof(ShotSceneFrame) == 2 * 48 + 5 * 4, "ShotSceneFrame");

#endif
