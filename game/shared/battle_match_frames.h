/* The booted match's record of a frame, written by the guest and read by the host test: the
   battle state's round and match words, the side records of sides 0 and 1, the score records,
   per fighter what decides a round, and what the flow's calls answered in the frame. */
#ifndef SHARED_BATTLE_MATCH_FRAMES_H
#define SHARED_BATTLE_MATCH_FRAMES_H

#include <stdint.h>

#include "shared/battle_state.h"
#include "shared/harness_frames.h"
#include "shared/shared_assert.h"

enum { kBattleMatchMaxFrames = 400, kBattleMatchNotAsked = -1 };

typedef struct BattleMatchFighter {
  int32_t damage;        /* +636 */
  int32_t max_life;      /* +628 */
  uint32_t state_flags;  /* +528: bit 0x1000 knocked out */
  int32_t hit_stop;      /* +10948 */
  uint32_t s532;
  int32_t rounds_won;    /* +11312 */
  uint32_t pad_buttons;  /* its pad record's held buttons */
} BattleMatchFighter;

typedef struct BattleMatchFrame {
  uint32_t battle_flags;        /* BattleState +0 */
  uint32_t round_flags;         /* +32 */
  int32_t rounds_to_win;        /* +60 */
  int32_t unfinished_rounds;    /* +64 */
  int32_t time_left;            /* +68 */
  int32_t round_ticks;          /* +120 */
  SideResult sides[2];          /* +132, +196 */
  ScoreRecord scores[kScoreRecords]; /* +276 */
  BattleMatchFighter fighters[kHarnessFighters];
  /* The frame's calls, kBattleMatchNotAsked when not made. */
  int32_t pause;                /* BtlPauseStep */
  int32_t tick;                 /* BtlRoundTick(0) */
  int32_t scored;               /* BtlRoundResult(0) */
  int32_t decided;              /* BtlRoundResult(1) */
  int32_t outcome;              /* BtlOutcomeCode */
  int32_t round_started;        /* 1: BtlPhaseInit(2) ran after the fighters were put back */
} BattleMatchFrame;

SHARED_STATIC_ASSERT(sizeof(BattleMatchFighter) == 28, "BattleMatchFighter");
SHARED_STATIC_ASSERT(sizeof(BattleMatchFrame) == 24 + 128 + 24 * kScoreRecords + 28 * kHarnessFighters + 24,
                     "BattleMatchFrame");

#endif
