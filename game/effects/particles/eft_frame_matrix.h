// The matrix of a shared reference frame, built from its scale, rotation and translation.
#pragma once

#include "effects/particles/eft_emitter.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Rows X, Y, Z scaled by the frame's scale, turned by its rotation (X, then Y, then Z,
// radians through the sine table), row 3 its translation; stored in the frame and returned.
const SdkMat4* EftpsFrameBuildMatrix(EftpsFrame* frame);

SDK_EXTERN_C_END
