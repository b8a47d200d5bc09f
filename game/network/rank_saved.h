// The player's saved ranking registrations, kept in the options record at fixed offsets: per
// family an entry name (256 bytes), the score and four values (the four modes) or a table of
// values ("char" and "ruzi"), and a done flag.
#pragma once

#include <stdint.h>

enum RankFamily { kRankSurvival, kRankTimeN, kRankTimeR, kRankEndurance, kRankChar, kRankRuzi, kRankFamilies };

// The family of a board index; -1 for boards 8, 9 and outside 0-44.
int32_t RankFamilyOf(int32_t board);
char* RankSavedName(int32_t family);
int32_t RankSavedScore(int32_t family);
void RankSetSavedScore(int32_t family, int32_t score);
uint8_t* RankSavedDone(int32_t family);
// Value 1-4 (`i` 0-3) of a mode's saved record (families 0-3).
int32_t* RankSavedValue(int32_t family, int32_t i);
// The saved value table of "char" (84 values) or "ruzi" (252); *count gets its length.
int32_t* RankSavedTable(int32_t family, int32_t* count);
// The options record's remembered server year-and-month word.
uint32_t* RankSavedMonth(void);
