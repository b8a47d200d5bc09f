// The character info table: one 27-word row per character id 0-91 (read-only data at its
// fixed address, filled at start-up from the built-in rows) and its word accessors, which
// answer an id outside 0-91 with the missing row's answer.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kCharInfoRows = 92, kCharInfoWords = 27, kCharActionLists = 2, kCharActions = 6 };

typedef struct CharInfo {
  int32_t words[kCharInfoWords];
} CharInfo;

extern CharInfo CharInfoTable[kCharInfoRows];

// The row of c, null outside 0-91.
const CharInfo* ProgGetCharInfo(int32_t c);
// Word 0: the class mask.
int32_t ProgCharClassMask(int32_t c);
// The signed low byte of word 1: 2 or 3 variants.
int32_t ProgCharVariantCount(int32_t c);
// Word 3 (the next form, the partner) when which is 1, else word 2 (the previous form).
int32_t ProgCharAltId(int32_t c, int32_t which);
// Word 4: the body class in the top three bits.
int32_t ProgCharInfoWord4(int32_t c);
// mask AND word 6, the property flags.
int32_t ProgCharHasFlag(int32_t c, int32_t mask);
// Action n (0-5) of list l (0-1); -1 ends a list, and answers outside the lists.
int32_t ProgCharActionList(int32_t c, int32_t l, int32_t n);
// Word 19, the event camera's height angle; 48.9988 for a missing row.
float ProgCharFloat(int32_t c);

SDK_EXTERN_C_END
