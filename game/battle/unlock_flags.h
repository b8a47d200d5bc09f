// The unlock flags: 856 progress bits of the save record (ids 0-855) that say which
// characters, stages and other content the player has earned.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kUnlockFlags = 856, kUnlockCharacterBase = 340 };

// Ids taken as signed 16-bit: a test outside 0-855 answers 0, a change does nothing.
int32_t ProgTestUnlock(int32_t id);
void ProgSetUnlock(int32_t id);
void ProgClearUnlock(int32_t id);
// A new save's flags: all cleared, then the defaults.
void UnlockReset(void);
void UnlockDefaults(void);

SDK_EXTERN_C_END
