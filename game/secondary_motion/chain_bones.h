// The model side of the chains: a node's bone and node state, a bone's animated world
// matrix, the local matrix that puts a bone at a world matrix, the model's scale (node 3),
// and the hand-over of a node between the animation and secondary motion.
#pragma once
#include <stdint.h>

#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/types.h"
#include "sdk/vector.h"

SDK_EXTERN_C_BEGIN

enum { kModelScaleNode = 3 };

// The bone of the model's node; null when the node maps to no bone.
GmoBone* ChainNodeBone(ModelInstance* model, int32_t node);
// The node's state; null for a null model or a node without bone or state.
ModelNode* ChainNodeState(ModelInstance* model, int32_t node);
// The bone's world matrix, rebuilt from its local matrix and its parent's world first.
SdkMat4* ChainBoneWorld(GmoBone* bone);
// The bone's parent bone, null for a root.
GmoBone* ChainParentBone(const GmoBone* bone);
// out = world x inverse(parent's world), so that out combined with the parent's world gives
// `world`; a bone without parent gets a copy of its own local matrix.
void BoneLocalFromWorld(SdkMat4* out, GmoBone* bone, const SdkMat4* world);
// out = world x inverse(parentWorld): the local matrix under a parent's world matrix.
void ChainLocalUnder(SdkMat4* out, const SdkMat4* parentWorld, const SdkMat4* world);
// Node 3's scale (its scale pointer's three floats, 1 without one); 0 when the model has no
// node 3 state, out then (1, 1, 1).
int32_t ChainModelScale(ModelInstance* model, SdkVec3* out);
// (sx + sy + sz) / 3 of that scale.
float ChainModelScaleAverage(ModelInstance* model);
// Secondary motion keeps the node's local matrix (0x400000 set, 0xe00 cleared), or the
// animation drives it again (0xe00 set, 0x400000 cleared). A null node is left alone.
void ChainNodeTake(ModelNode* node);
void ChainNodeGive(ModelNode* node);

SDK_EXTERN_C_END
