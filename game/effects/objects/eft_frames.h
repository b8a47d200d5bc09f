// Node matrices made into frames for the effects that follow them: the axes orthonormal
// (x kept, z = x × y, y = z × x), the translation kept.
#pragma once

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

void EftOrthonormal(SdkMat4* out, const SdkMat4* m);

SDK_EXTERN_C_END
