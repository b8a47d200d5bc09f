// What the script and the widgets read of the current ranking result. Without a current
// result, or one of another kind, each answers 0, -1 or null as it says.
#pragma once

#include <stdint.h>

#include "network/rank_results.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// The result's second word (a list's count, the licence value, the log-in's or the
// registration's first value) and its third; without a result -1 in the score list's form
// (`score_list_form` non-zero), else 0.
int32_t RankGetWord2(int32_t score_list_form);
int32_t RankGetWord3(int32_t score_list_form);
// Score entry i (0 to count - 1) of a score list; null otherwise.
const RankScoreEntry* RankGetScoreEntry(int32_t i);
// The score list's own entry when its flag is 1; null otherwise.
const RankScoreEntry* RankGetOwnEntry(void);
// Text A (which 0) or B (1) of news item i, and its line count.
const char* RankGetNewsText(int32_t i, int32_t which);
int32_t RankGetNewsLines(int32_t i, int32_t which);
// The licence text and its character or (lines non-zero) line count.
const char* RankGetEulaText(void);
int32_t RankGetEulaMeasure(int32_t lines);
// The server information's status and the client's slot's first message.
int32_t RankGetServerStatus(void);
const char* RankGetServerMessage(void);
// Keeps the server time result's six fields in the session; part i of them (0 year to 5
// second), else -1.
void RankTakeServerTime(void);
int32_t RankGetServerTimePart(int32_t i);
// 0 the current mode, 1 the score, 2-5 values 1-4; else -1.
int32_t RankGetReqValue(int32_t i);

SDK_EXTERN_C_END
