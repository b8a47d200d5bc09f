// Quaternions, rotations by 16-bit angles and radians, orthonormal frames from a direction,
// and small geometry helpers. Matrices are 4 x 4 in rows, points are row vectors.
#pragma once

#include <stdint.h>

#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

struct MathQuat {
  float x, y, z, w;
};

void MathQuatRotX(MathQuat* out, float degrees);
void MathQuatRotY(MathQuat* out, float degrees);
void MathQuatRotZ(MathQuat* out, float degrees);
void MathQuatMul(MathQuat* out, const MathQuat* q1, const MathQuat* q2);
// A zero quaternion stays zero.
void MathQuatNormalize(MathQuat* out, const MathQuat* q);
void MathQuatToMatrix(SdkMat4* matrix, const MathQuat* q);
void MathMatrixToQuat(MathQuat* q, const SdkMat4* matrix);
void MathQuatSlerp(MathQuat* out, const MathQuat* q1, const MathQuat* q2, float t);
void MathRotateByAxis(SdkVec3* out, const SdkVec3* vector, const SdkVec3* axis, float radians);
void MathMatBlendRot(SdkMat4* out, SdkMat4* a, const SdkMat4* b, float t);

// out = R matrix, with R the rotation by a 16-bit angle from the sine table.
void MathMatRotX(SdkMat4* out, const SdkMat4* matrix, int32_t angle);
void MathMatRotY(SdkMat4* out, const SdkMat4* matrix, int32_t angle);
void MathMatRotZ(SdkMat4* out, const SdkMat4* matrix, int32_t angle);
// The three rotations applied in the order of the name.
void MathMatRotZXY(SdkMat4* out, const SdkMat4* matrix, const int32_t* angles);
void MathMatRotZYX(SdkMat4* out, const SdkMat4* matrix, const int32_t* angles);
void MathMatRotYZX(SdkMat4* out, const SdkMat4* matrix, const int32_t* angles);
void MathMatRotYXZ(SdkMat4* out, const SdkMat4* matrix, const int32_t* angles);
void MathMatRotXZY(SdkMat4* out, const SdkMat4* matrix, const int32_t* angles);
void MathMatRotXYZ(SdkMat4* out, const SdkMat4* matrix, const int32_t* angles);
// Rows 0-2 become the rotation about axis 0 (X), 1 (Y) or 2 (Z) by a 16-bit angle; row 3's
// translation is kept. Another axis makes m the identity.
void MtxSetAxisRotation(SdkMat4* m, int32_t axis, int32_t angle);
// m = m x the rotation about axis 0 (X), 1 (Y) or 2 (Z) by a 16-bit angle; another axis
// leaves m as it is.
void MathMatRotAxis(SdkMat4* m, int32_t axis, int32_t angle);
// m = m x the rotation about axis 0-2 by `degrees`.
void MtxRotAxisDeg(SdkMat4* m, float degrees, int32_t axis);
void MathRotVecY(SdkVec3* vector, float radians);
void MathRotVecX(SdkVec3* vector, float radians);

// Rows (side, up, direction) by order; a direction along the reference axis leaves the
// rows that depend on the side zero.
void MathBasisFromAxis(SdkMat4* out, int32_t order, int32_t reference, const SdkVec3* direction);
void MathBasisFromDir(SdkMat4* out, int32_t order, const SdkVec3* direction, int keep);
// The basis of MathBasisFromAxis on a normalised copy of the direction (axis 0 X, 1 Y, 2 Z).
void MtxFromDirection(SdkMat4* out, int32_t axis, int32_t reference, const SdkVec3* direction);
int MathClosestOnLine(SdkVec3* out, const SdkVec3* a, const SdkVec3* b, const SdkVec3* p);
int MathTriNormal(SdkVec3* out, const SdkVec3* a, const SdkVec3* b, const SdkVec3* c);
void MathNormalFlip(SdkVec3* out, const SdkVec3* v, const SdkVec3* n);
// "(x,y,z)" and a newline into the debug console.
void MathPrintVec(const SdkVec3* v);

SDK_EXTERN_C_END
