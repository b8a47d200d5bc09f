#pragma once
#include <array>

#include "kelprun/types.h"

namespace talvok {

// R, G, B, A as floats of 0 to 255.
using Rgba = std::array<float, 4>;

// The four texels around (x - 0.5, y - 0.5), clamped to the picture, weighted bilinearly, the
// colours weighted by their alpha too; (0, 0, 0, 0) where the alpha sum is at most 0.001.
Rgba sample_bilinear(const kelprun::u32* pixels, int width, int height, float x, float y);
// Each channel clamped to 0 to 255, plus 0.5, truncated.
kelprun::u32 pack_rgba(const Rgba& colour);

}  // namespace talvok
