// The teams' score records: points of a score-attack battle, wins, the tick count and the
// scripts' counter, and the score formulas the result screens use.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// In game mode 4, unless the battle flags hold scores (0x400000), and when forced or the
// fighter's +556 lacks 0x10: its team's score + points, within 0..9,999,999. The last argument
// has no effect.
void BtlAddScore(const FighterObject* fighter, int32_t points, int32_t force, int32_t flag);
// A combo of two hits or more scores 100 a hit.
void BtlComboBonus(const FighterObject* fighter);

// Record t's words (nothing for t outside 0-3): points, wins within 0..9999, the tick count
// and the counter.
void ScoreSetPoints(int32_t t, int32_t v);
void ScoreClearPoints(int32_t t);
void ScoreAddWin(int32_t t);
void ScoreClearWins(int32_t t);
int32_t ScoreSetValue(int32_t t, int32_t v);
void ScoreSetCounter(int32_t t, int32_t v);
void ScoreClearCounter(int32_t t);
void ScoreBumpCounter(int32_t t);

// The time bonus of t frames under the time-limit option: 0 from the limit on.
int32_t ScoreTimeBonus(int32_t t);
int32_t ScoreFormulaA(int32_t a, int32_t b);
int32_t ScoreFormulaB(int32_t a, int32_t b);
int32_t ScoreFormulaC(int32_t a, int32_t b);
int32_t ScoreFormulaD(int32_t a);
// 49500 x the match's rounds to win - 500 a, not below 0.
int32_t ScoreFormulaE(int32_t a);

SDK_EXTERN_C_END
