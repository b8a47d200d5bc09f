// Whether a stage lies below a fighter, asked for a point ahead of it.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"
#include "shared/fighter_object.h"

SDK_EXTERN_C_BEGIN

// The answer of ChrStageBelow for the fighter; the point and words are the callers' and are
// not consulted.
int32_t ChrStageBelowAt(const FighterObject* fighter, const SdkVec3* point, int32_t word, int32_t flag);

SDK_EXTERN_C_END
