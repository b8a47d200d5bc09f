// The game's data tables, written at build time from game/data/*.csv (make_game_tables.py
// checks every rule stated here before it writes them).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kGdCharacters = 92, kGdGroupSize = 4 };

// Per character id 0-91: entry 0 "cmn", then 91 distinct codes of three of a-z and 0-9
// that name the characters' data folders.
extern const char* const kGdCharCodes[kGdCharacters];
// Entry 0 "COMMON", then the characters' names in upper-case letters.
extern const char* const kGdCharNames[kGdCharacters];
// The class 0-3: 0 for entry 0 only; 7 characters of class 1, 44 of 2 and 40 of 3.
extern const int32_t kGdCharClasses[kGdCharacters];
// 1 for the ids that may be drawn at random (1-84 and 91).
extern const uint8_t kGdCharPicks[kGdCharacters];
// The forms of the same person as the character, the group's head first; 0 ends a row.
extern const uint8_t kGdCharGroups[kGdCharacters][kGdGroupSize];

// A voice pair of the ladder mode (20 bytes): the table ends at a row whose a is 0.
struct GdVoicePair {
  int32_t number, a, b, word3, word4;
};
extern const GdVoicePair kGdVoicePairs[];

SDK_EXTERN_C_END
