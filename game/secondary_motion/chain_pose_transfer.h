// A joint's bone matrix as a pose (translation and three angles in degrees, relative to the
// node's rest orientation) and back, and a node's animated world matrix as a pose.
#pragma once
#include <stdint.h>

#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "secondary_motion/chain_geometry.h"

SDK_EXTERN_C_BEGIN

enum { kPoseNodes = 256 };

// rest: a rotation frame without translation, or null. 0 for a null bone or pose.
int32_t JointPoseFromBone(GmoBone* bone, JointPose* pose, const SdkMat4* rest);
// Flips the pose's own mirrored angles, then writes rotation, translation and rest frame
// into the bone's local matrix.
int32_t JointPoseToBone(GmoBone* bone, JointPose* pose, const SdkMat4* rest);
// Through the node's rest frame (its rest matrix without translation, when node flag 0x100
// says it is not the identity). 0 for a null model or pose, a node outside 0-255 or one
// without bone or node state.
int32_t JointPoseReadNode(ModelInstance* model, JointPose* pose, int32_t node);
int32_t JointPoseWriteNode(ModelInstance* model, JointPose* pose, int32_t node);
// The pose's world matrix, position and the node's rotation order; scale (1, 1, 1).
int32_t JointPoseFromWorld(ModelInstance* model, JointPose* pose, int32_t node);

SDK_EXTERN_C_END
