// The battle harness's per-frame recorder of the battle's own words (HarnessBattleFrame).
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "shared/battle_harness_frames.h"

SDK_EXTERN_C_BEGIN

extern HarnessBattleFrame HarnessBattleFrames[kHarnessMaxFrames];

// Records frame n (nothing past the last record) from the battle state and slots 0 and 1.
void HarnessRecordBattle(int32_t frame);

SDK_EXTERN_C_END
