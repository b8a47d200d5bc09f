// A particle's colours mid-fade: the drawn colour, and the bake that programs make before
// they change a colour.
#pragma once

#include <stdint.h>

#include "effects/particles/eft_particle.h"
#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// Per channel target + (left / total) x (current - target), in 16-bit fixed point.
EftRgba EftFadeMix(EftRgba current, EftRgba target, float left, float total);
// White with state bit 7, else colour 1 as far as its fade has come.
EftRgba EftpsParticleColour(const EftpsParticle* particle);

SDK_EXTERN_C_END
