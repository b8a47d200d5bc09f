// Voice pairs: which voice set a character speaks facing another, from the fighters' own
// voice tables or, in the ladder mode, from the built-in pair table.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// A row of a fighter's voice table (20 bytes): its group, the key (0 ends the table) and the
// partner id, then two more ids.
struct GdVoiceRow {
  int32_t group;
  int32_t key;
  int32_t partner;
  int32_t ids[2];
};

// At most this many rows of a voice table are read; a longer table stops the program.
enum { kGdVoiceRowsMax = 256 };

// The voice set of character a facing b: 0 unless both are 0-91 and a row matches.
int32_t GdVoiceNumber(int32_t a, int32_t b);
// The group of the first row of `rows` whose ids the active teams' leaders match (rows end at
// a key of 0); -1 when none does or there is no table.
int32_t GdApplyEntries(const struct GdVoiceRow* rows);
// The mask (bit j for team j) of the teams whose leaders form voice group `group`: each
// team's group is the first row of its leader's voice table naming the leaders of all the
// active teams; a group no team has takes the first team with a table but no group.
uint32_t GdEntrySlot(int32_t group);

SDK_EXTERN_C_END
