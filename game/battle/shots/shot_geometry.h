// The frames a shot is placed and turned in: model nodes by the shot's node rules, bases
// facing a direction, and points and directions through an anchor's matrix.
#pragma once

#include "battle/shots/shot_object.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum { kShotAxisZ = 2, kShotReferenceY = 1 };

// The world matrix of node n of a model, null without the model or the node.
const float* ShotModelNode(uint32_t model, int32_t node);
// Node n of the shot's model when its node indexes name it (+24 bit 0x1), else of the
// owner's model, else of the shot's model; null when none has the node.
const float* ShotNodeOf(const ShotObject* shot, const FighterObject* owner, int32_t node);
// The rotation rows facing the direction (Z, reference Y), turned by -0x4000 about Z; the
// position row is kept.
void ShotFaceDirection(float* matrix, const SdkVec3* direction);
// m turned by -0x4000 about its own Z axis.
void ShotTurnUpright(float* matrix);
// The direction turned by the anchor's rotation (as given without an anchor), normalised.
void ShotThroughAnchor(SdkVec3* out, const float* anchor, const SdkVec3* direction);
// The offset placed in the anchor's frame (the offset itself without an anchor).
void ShotPointOnAnchor(SdkVec3* out, const float* anchor, const SdkVec3* offset);
// The main matrix copied into the drawn and start matrices.
void ShotCopyMainMatrix(ShotTaskWork* task);

SDK_EXTERN_C_END

// A matrix of 16 floats seen as rows, and one of its rows as a vector.
inline SdkMat4* ShotMat(float* m) { return reinterpret_cast<SdkMat4*>(m); }
inline const SdkMat4* ShotMat(const float* m) { return reinterpret_cast<const SdkMat4*>(m); }
inline SdkVec3* ShotRow(float* m, int32_t row) { return reinterpret_cast<SdkVec3*>(m + 4 * row); }
inline const SdkVec3* ShotRow(const float* m, int32_t row) { return reinterpret_cast<const SdkVec3*>(m + 4 * row); }
