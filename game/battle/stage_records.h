// The stage-based runs' records (sub-modes 1 and 2): cleared, first-clear and seen stages in
// the save record, the grade of a stage battle, the stage start's flags, and the count of
// unlocks a won stage gave for the first time.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct StageResult {
  int32_t grade;        // the battle's grade 0-3 (lower is better)
  int32_t first_clear;  // 1 when the last cleared stage was cleared for the first time
};

struct Mode3StageWords {
  int32_t stage;         // the stage index the stage start stored
  int32_t param;         // cleared by the stage start
  int32_t new_unlocks;   // unlocks given for the first time by the last won stage
};

extern StageResult GameStageResult;
extern Mode3StageWords GameMode3Stage;
extern int32_t StageStartWord;

// The run's stage (BattleState +96) marked cleared and seen, and the index moved on by the
// stage's step. A stage outside the sub-mode's arrays reads and writes no array.
void ProgMarkStageCleared(void);
// Grade 0-3 from the battle's ticks and the fighter's life against the stage's limits.
int32_t ProgGradeLife(const struct FighterObject* fighter, int32_t stage);
void ProgStageStart(void);
float ProgStageParam(void);
int32_t ProgNewUnlockCount(void);
void ProgNewUnlockReset(void);
void ProgNewUnlockAdd(void);

SDK_EXTERN_C_END
