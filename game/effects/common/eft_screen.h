// Effects on the screen picture: where a world point lands in the displayed frame buffer's
// texture, and that frame buffer bound as the current texture.
#pragma once

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// The screen position / 512 (the picture's texture is 512 wide and high); u above 0.95 is
// lowered to it, v is not limited.
void ProjectToScreenTex(float* u, float* v, const SdkVec3* point);
// The frame buffer the last effect pass saw, as a texture of its buffer width and 512 rows,
// modulated by colour alone and clamped at its edges.
void EftBindScreenTexture(void);

SDK_EXTERN_C_END
