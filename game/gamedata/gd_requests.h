// The pause request and the music streams' pause flags, as the pause control asks for them.
#pragma once

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

enum { kGdPauseCode = 5, kGdPauseMessage = 0x4000 };

// Stores the pause code and the first player whose pad pressed START this frame (0 when
// none) in the task message block, then sends the notice to every task.
void GdPauseRequest(void);
// Set or clear the pause bit of the music streams 1, 2 and 0, in that order.
void GdBgmFlagsSet(void);
void GdBgmFlagsClear(void);

SDK_EXTERN_C_END
