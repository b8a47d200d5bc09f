// The game sound manager's data paths: the file of a sound slot for an id and a variant, and
// the pack that holds a system-voice set.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kSndSlots = 43, kSndSysVoiceFirst = 582, kSndSysVoiceLast = 635 };

// The slot's path for the id and variant, without ".sgd", in `out` (at most size - 1
// characters); 0 when the slot has no path for them.
int SndBuildSlotPath(char* out, int size, int32_t id, int slot, int variant);
// The pack of a system-voice set (582-635; any other set takes the first pack).
const char* SndSysVoicePackPath(int32_t set);

SDK_EXTERN_C_END
