// The goal conditions of a goal battle: five lists of four conditions in the battle state,
// each a test of the 34 handlers with its counts and parameters, and the evaluation that
// answers once a frame whether the goal goes on (0), is cleared (1) or failed (2).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/battle_state.h"

SDK_EXTERN_C_BEGIN

struct FighterObject;

enum { kGoalHandlers = 34, kGoalIntParams = 24, kGoalFloatParams = 4 };

// A handler answers whether the condition is latched (flag 0x1) after its test.
typedef int32_t (*GoalHandler)(GoalCondition* c, FighterObject* f);

// All of the goal state zeroed, +20 = -1, +4 the word after the mode word, the event word 0.
void GoalStateReset(void);
// The lists and counters cleared; state flags 0x2 and 0x80 kept.
void GoalStateClear(void);
// The first free record of list l with handler index h (none for 0 or past 34: the record
// stays free); null for a full list or a list outside 0-4.
GoalCondition* GoalAdd(int32_t list, int32_t handler);
void GoalSetRequired(GoalCondition* c, int32_t count);
void GoalSetParam(GoalCondition* c, int32_t index, int32_t value);
void GoalSetFloatParam(GoalCondition* c, int32_t index, float value);
// Times met of list 0's first record.
int32_t GoalGetFirstCount(void);
void GoalSetFirstCount(int32_t count);

// Once a frame in the goal modes: 0 go on, 1 cleared, 2 failed.
int32_t GoalEvaluate(void);
// May re-arm or reset the condition; 1 when it is not suspended.
int32_t GoalPrecheck(GoalCondition* c, const FighterObject* f);
// A met test recorded for fighter g (unless marking is disabled).
void GoalMark(GoalCondition* c, FighterObject* g);
// The finish's checks of list 2: 0 go on (lists 0 and 1 re-armed), 1 cleared, 2 failed.
int32_t GoalFinish(FighterObject* f);
// Whether the word chosen by selector k has a bit of the mask.
int32_t GoalTestFlagWord(const FighterObject* f, int32_t k, uint32_t mask);
// The handler of index 1-34; null for any other index.
GoalHandler GoalHandlerOf(int32_t index);

SDK_EXTERN_C_END
