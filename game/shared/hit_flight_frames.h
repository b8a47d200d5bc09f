/* The hit flight scene's record of the hit's words after each frame, written by the guest and
   read by the host tests: per fighter of slots 0 and 1 its damage, gauge, status words C and
   the reaction word, stops, combo counts, height and rise; and the paired event's kind and
   step. Also the launching attack's values both sides build on. */
#ifndef SHARED_HIT_FLIGHT_FRAMES_H
#define SHARED_HIT_FLIGHT_FRAMES_H

#include <stdint.h>

#include "shared/harness_frames.h"
#include "shared/shared_assert.h"

enum { kHitFlightDamage = 100, kHitFlightStop = 6, kHitFlightFrames = 30, kHitFlightHang = 0 };
#define kHitFlightDistance 1.5f
#define kHitFlightRise 0.2f

typedef struct HitFlightFighter {
  int32_t damage;          /* +636 */
  int32_t pending_damage;  /* +644 */
  float gauge;             /* +656 */
  uint32_t s540;
  uint32_t s548;           /* the reaction word */
  int32_t stop_counter;    /* +10920 */
  int32_t stop_pending;    /* +10924 */
  int32_t combo_hits;      /* +11128 */
  int32_t combo_taken[3];  /* +11152 */
  float height;            /* +1284 */
  float speed_y;           /* +1348 */
} HitFlightFighter;

typedef struct HitFlightFrame {
  HitFlightFighter fighters[kHarnessFighters];
  int32_t event_kind;
  int32_t event_step;
} HitFlightFrame;

SHARED_STATIC_ASSERT(sizeof(HitFlightFighter) == 52, "HitFlightFighter");
SHARED_STATIC_ASSERT(sizeof(HitFlightFrame) == 8 + 52 * kHarnessFighters, "HitFlightFrame");

#endif
