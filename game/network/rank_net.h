// The online ranking client's per-frame step, which the save dialogs' frame step runs every
// frame with or without a dialog.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// `steps` frames have passed (2 when the frames are paced at 30 a second).
void RankNetUpdate(int32_t steps);

SDK_EXTERN_C_END
