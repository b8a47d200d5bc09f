// The player-entry table and the per-character class table, with their start-up defaults and
// the queries over them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/player_entry.h"

SDK_EXTERN_C_BEGIN

enum { kCharacterCount = 92 };

extern PlayerEntryTable GamePlayerEntries;
// A class 0-3 per character id; the battle set-up fills it.
extern int32_t CharClassTable[kCharacterCount];

// The start-up defaults: four entries and the words after them.
void PlayerEntriesInit(void);
// The counters and choices a new run of battles begins without.
void PlayerEntriesClearCounters(void);
// Whether entry n is one of the first two whose character has class 1; when fewer than two
// have it, only the first entry of class 2 counts. 0 for n outside 0-3.
int PlayerEntryIsLeadClass(int32_t n);
// Whether any entry carries extra entries: a non-zero word among its bytes +104 .. +123.
int PlayerEntriesHaveExtra(void);

SDK_EXTERN_C_END
