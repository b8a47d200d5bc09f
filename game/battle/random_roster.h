// The random roster: twelve character ids drawn from the characters that may be picked, and
// the pick of one of them for the scripts.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kRosterEntries = 12 };

extern int32_t RandomRoster[kRosterEntries];

// With `keep` entry 0 is player 1's character and the draw fills entries 1-11; else 0-11.
// Ids are drawn without repeats while at least twelve are available; with none available
// the entries stay 0.
void RosterBuild(int32_t keep);
// The task message block gets entry i and whether it is player 0's character in variant 0.
void RosterPick(int32_t i);

SDK_EXTERN_C_END
