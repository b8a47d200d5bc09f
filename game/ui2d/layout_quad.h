// What a part's own quad and the kinds that draw quads of their own share: the corner colours
// and the texture corners in texels.
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

struct LayoutPart;
struct TexImage;

// The four corner colours: each corner's own with flag 0x20000, else corner 0's for all.
void LytPartColours(const LayoutPart* part, uint32_t* colours);
// The part's UV corners in texels for `image` (raw when it is not found); the screen picture's
// are filled from `positions` (flag 0x2000) or the whole screen once unless kept.
void LytPartScreenUVs(LayoutPart* part, const TexImage* image, const float* positions, float* uv);

// The part's screen quad at `matrix` in `colours` with the draw mode; nothing when every colour
// is 0 or a side is empty.
void LytPartQueueQuad(LayoutPart* part, const float* matrix, const uint32_t* colours, uint32_t mode);

SDK_EXTERN_C_END
