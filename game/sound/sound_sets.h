// The game's sound-effect pack sets and the music streams' pause flags, as the battle set-up
// and the resource paths use them.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kSndNoPackSet = -1 };

// Selects the system-voice set that `SndReloadSysVoice` loads (582-635; kSndNoPackSet: the
// options' choice) and returns the previous selection.
int32_t SndSetGamePackSet(int32_t set);
void SndClearGamePackSet(void);
// The name of a sound-effect set: no set has one (null).
const char* SndSetName(int32_t index);
// Set or clear the pause (wait) bit of a music stream; only stream 0 has one, and nothing
// while sound is off (snd_streams.cpp).
void SndBgmSetPauseFlag(int32_t stream);
void SndBgmClearPauseFlag(int32_t stream);

SDK_EXTERN_C_END
