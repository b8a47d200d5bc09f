// One chain's life with its owner: definition over model nodes, the per-frame update that
// simulates it or lets the animation drive it, the simulation itself and the push-out of
// its segments from the body's capsules.
#pragma once
#include <stdint.h>

#include "render3d/model/model_instance.h"
#include "sdk/types.h"
#include "sdk/vector.h"
#include "secondary_motion/chain.h"
#include "secondary_motion/chain_owner.h"

SDK_EXTERN_C_BEGIN

// A part's capsules between two body nodes; node a = -1 ends the list.
struct CapsuleEntry {
  int32_t nodeA;
  int32_t nodeB;
  float radius;
};
static_assert(sizeof(CapsuleEntry) == 12);

// How many of the first n joints the chain holds: min(n, jointCount), 0 without an array.
int32_t ChainJointsHeld(const Chain* chain, int32_t n);

// defaultParams: p0-p4; angleBlocks: n blocks of rest, max, min and weight vectors;
// radii: n radii, or n (radius, half-width) pairs with kChainSideLines. 1 on success; a
// failed allocation leaves the chain with no joints and 0.
int32_t ChainDefineByNodes(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n, const int32_t* nodeList,
                           const float* defaultParams, const float* angleBlocks, const float* radii,
                           const CapsuleEntry* capsules, uint32_t chainFlags, const char* name);
int32_t ChainDefineByIndex(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n, int32_t firstNode,
                           const float* defaultParams, const float* angleBlocks, const float* radii,
                           const CapsuleEntry* capsules, uint32_t chainFlags, const char* name);

// 1 when the chain was simulated or held, 0 when it followed the animation.
int32_t ChainUpdate(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n);
int32_t ChainFollowAnim(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n);
int32_t ChainSimulate(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n);

// The segment from the joint's parent bone to its bone; 1 also when the gate says no test.
int32_t ChainCollideBody(ChainOwner* owner, Chain* chain, ModelInstance* model, ChainJoint* joint,
                         const CapsuleEntry* capsules);
// The segment from the joint's bone to a tip point given in that bone's space.
int32_t ChainCollideTip(ChainOwner* owner, Chain* chain, ModelInstance* model, ChainJoint* joint,
                        const CapsuleEntry* capsules, const SdkVec3* tipOffset);

SDK_EXTERN_C_END
