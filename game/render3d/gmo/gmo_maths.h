// The model runtime's own maths: 4 x 4 float matrices in rows (row 3 the translation, points
// as row vectors), quaternions (x, y, z, w), colours 0xAABBGGRR and texture-coordinate
// transforms (u offset, v offset, u scale, v scale).
#pragma once

#include <stdint.h>

#include "sdk/types.h"

SDK_EXTERN_C_BEGIN

// out = a x b; out may be a or b.
void MtxMul(float* out, const float* b, const float* a);
// Scale (sx, sy, sz) then the translation.
void GmoMtxTranslateScale(float* out, const float* translation, const float* scale);
// Rows 0-2 multiplied by the components of `scale`.
void GmoMtxScaleRows(float* m, const float* scale);
void GmoMtxFromQuat(float* out, const float* q);
// The rotation alone: each axis row normalised, the translation row (0, 0, 0, 1).
void GmoMtxRotationOnly(float* out, const float* m);
// Scale u, v then translate u, v.
void GmoMtxFromUv(float* out, const float* uv);
// Angles in radians as a quaternion: `yxz` 0 the order ZYX, else YXZ.
void GmoQuatFromAngles(float* q, const float* angles, int yxz);
// The model runtime's slerp: t >= 1 gives b and t <= 0 a; the shorter arc below the
// threshold of nearly equal rotations, plain weights above it; not renormalised.
void GmoQuatSlerp(float* out, const float* a, const float* b, float t);
// out = a + (b - a) t over n floats; t >= 1 copies b, t <= 0 copies a. out may be a.
void GmoLerp(float* out, const float* a, const float* b, float t, int32_t n);
// Floats in 0..1 to 0xAABBGGRR (x 255, truncated) and back.
uint32_t GmoColourPack(const float* rgba);
void GmoColourUnpack(float* rgba, uint32_t colour);
// Per channel a x b / 255.
uint32_t GmoColourMul(uint32_t a, uint32_t b);
// The transform that applies b first, then a.
void GmoUvCompose(float* out, const float* a, const float* b);

SDK_EXTERN_C_END
