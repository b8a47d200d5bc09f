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
uint8_t* RankSavedDone(int32_t family);
// The options record's remembered server year-and-month word.
uint32_t* RankSavedMonth(void);
