// Small vector and matrix helpers the whole game uses, and seconds-to-frames rounding.
// Matrices are 4 x 4 floats in rows: rows 0-2 the axes, row 3 the translation, so a point
// transforms as x row0 + y row1 + z row2 + row3.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

// 60 s rounded half away from zero; negative results are 0.
int32_t frames_from_seconds(float seconds);

// out = m x (v, 1).
void MtxTransformPoint(SdkVec3* out, const SdkMat4* m, const SdkVec3* v);
// The same product inline, for the collision tests that take it several times a volume pair.
static inline SdkVec3 MtxTransformPointInline(const SdkMat4* m, const SdkVec3* v) {
  const SdkVec4* r = m->rows;
  const SdkVec3 in = *v;
  const SdkVec3 turned = {in.x * r[0].x + in.y * r[1].x + in.z * r[2].x, in.x * r[0].y + in.y * r[1].y + in.z * r[2].y,
                          in.x * r[0].z + in.y * r[1].z + in.z * r[2].z};
  const SdkVec3 out = {turned.x + r[3].x, turned.y + r[3].y, turned.z + r[3].z};
  return out;
}
// out = the 3 x 3 part of m x v.
void MtxRotateVector(SdkVec3* out, const SdkMat4* m, const SdkVec3* v);
SdkVec4* MtxPosRow(SdkMat4* m);
// Row n (0-3) into out; another n copies nothing.
void MtxGetRow(SdkVec4* out, int32_t n, const SdkMat4* m);
// The three floats of v into row n (0 X axis, 1 Y axis, 2 Z axis, 3 translation); another n
// writes nothing.
void MtxCopyRow(SdkMat4* m, int32_t n, const SdkVec3* v);
// Row n (0-3) of src into row m (0-3) of dst; any other m or n copies nothing.
void MtxCopyRowTo(SdkMat4* dst, int32_t m, const SdkMat4* src, int32_t n);
// Rows 0, 1 and 2.
SdkVec4* MtxAxisX(SdkMat4* m);
SdkVec4* MtxAxisY(SdkMat4* m);
SdkVec4* MtxAxisZ(SdkMat4* m);
// out = row 3 of a - row 3 of b.
void MtxSubOfRows(SdkVec3* out, const SdkMat4* a, const SdkMat4* b);
// frame's row 3 = row 3 of b + (row 3 of a - row 3 of b) t.
void MtxLerpPos(SdkMat4* frame, const SdkMat4* a, const SdkMat4* b, float t);

// Both: from + (to - from) t, with the arguments in the order of the name.
void VecLerpToFrom(SdkVec3* out, const SdkVec3* to, const SdkVec3* from, float t);
void VecLerpFromTo(SdkVec3* out, const SdkVec3* from, const SdkVec3* to, float t);
float VecDistance(const SdkVec3* a, const SdkVec3* b);
float VecLengthSq(const SdkVec3* v);
float MathSqrt(float x);
// Normalises v in place; the zero vector becomes +X.
void VecNormalizeSafe(SdkVec3* v);

SDK_EXTERN_C_END
