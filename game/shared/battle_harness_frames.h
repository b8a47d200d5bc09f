/* The battle harness's record of the battle's own words after each frame, written by the
   guest and read by the host tests: the battle state's flags, round ticks and score records,
   and per fighter of slots 0 and 1 its stops, vitals, opponent, status word C, flash and
   address. */
#ifndef SHARED_BATTLE_HARNESS_FRAMES_H
#define SHARED_BATTLE_HARNESS_FRAMES_H

#include <stdint.h>

#include "shared/battle_state.h"
#include "shared/harness_frames.h"
#include "shared/shared_assert.h"

typedef struct HarnessBattleFighter {
  int32_t stop_counter;   /* +10920 */
  int32_t hit_stop;       /* +10948 */
  int32_t damage;         /* +636 */
  float gauge;            /* +656 */
  uint32_t vitals_flags;  /* +604 */
  uint32_t target;        /* +11372 */
  uint32_t s540;
  uint32_t flash_colour;  /* +11056 */
  uint32_t self;          /* the object's own address, which the opponents' targets hold */
} HarnessBattleFighter;

typedef struct HarnessBattleFrame {
  uint32_t battle_flags;  /* BattleState +0 */
  uint32_t side_flags;    /* +4 */
  uint32_t round_flags;   /* +32 */
  int32_t round_ticks;    /* +120 */
  ScoreRecord scores[kScoreRecords]; /* +276 */
  HarnessBattleFighter fighters[kHarnessFighters];
} HarnessBattleFrame;

SHARED_STATIC_ASSERT(sizeof(HarnessBattleFighter) == 36, "HarnessBattleFighter");
SHARED_STATIC_ASSERT(sizeof(HarnessBattleFrame) == 16 + 24 * kScoreRecords + 36 * kHarnessFighters, "HarnessBattleFrame");

#endif
