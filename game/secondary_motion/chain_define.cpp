// A chain bound to model nodes: its joint array, their bones, rest copies and limits.
#include "core/platform/platform.h"
#include "sdk/string.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_engine.h"
#include "secondary_motion/chain_pose_transfer.h"

namespace {

constexpr int kDefaultParams = 5;
constexpr int kAngleBlockFloats = 12;

bool params_all_zero(const Chain& chain) {
  for (const float p : chain.params) {
    if (p != 0.0f) return false;
  }
  return true;
}

void define_joint(ChainJoint* joint, ModelInstance* model, int32_t node, const float* angles, const float* radius,
                  bool side_lines) {
  // The joint arrives zeroed from define, so whatever is skipped below stays 0 or null: a node
  // without a bone keeps null local, world and parentBone pointers, and missing angles or radii
  // leave zeros.
  joint->node = node;
  joint->bone = ChainNodeBone(model, node);
  if (joint->bone != nullptr) {
    joint->local = joint->bone->local;
    joint->world = &ChainBoneWorld(joint->bone)->rows[0].x;
    joint->parentBone = ChainParentBone(joint->bone);
    // A copy, whereas local is a pointer into the bone, so later writes through local leave these
    // bind values alone.
    __builtin_memcpy(&joint->bindLocal, joint->bone->local, sizeof joint->bindLocal);
  }
  if (angles != nullptr) {
    SdkVec3* vectors[4] = {&joint->restAngles, &joint->maxAngles, &joint->minAngles, &joint->returnWeights};
    for (int v = 0; v < 4; ++v) *vectors[v] = {angles[3 * v], angles[3 * v + 1], angles[3 * v + 2]};
  }
  if (radius != nullptr) {
    joint->radius = radius[0];
    joint->halfWidth = side_lines ? radius[1] : 0.0f;
  }
  joint->scale = ChainModelScaleAverage(model);
  joint->scaledRadius = joint->radius * joint->scale;
  JointPose pose;
  if (JointPoseFromWorld(model, &pose, node)) joint->lastPosition = pose.position;
  ChainNodeTake(ChainNodeState(model, node));
}

// The common define: node i is nodes[i], or first + i without a list.
int32_t define(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n, const int32_t* nodes, int32_t first,
               const float* defaults, const float* angles, const float* radii, const CapsuleEntry* capsules,
               uint32_t flags, const char* name) {
  if (owner == nullptr || model == nullptr || chain == nullptr) return 0;
  // A chain defined again gives the joints it still holds back first.
  if (chain->joints != nullptr) SysVramFree(chain->joints);
  // Cleared before the checks on n and on the allocation, so that either early return leaves an
  // empty chain and no pointer to the freed joints.
  chain->jointCount = 0;
  chain->joints = nullptr;
  if (n < 1) return 0;
  auto* joints = static_cast<ChainJoint*>(SysVramAlloc(static_cast<uint32_t>(n) * sizeof(ChainJoint)));
  if (joints == nullptr) return 0;
  memset(joints, 0, static_cast<uint32_t>(n) * sizeof(ChainJoint));
  chain->jointCount = n;
  chain->joints = joints;
  // Values already in params win: one non-zero entry among the eight keeps them all, also when the
  // chain is defined again. Otherwise the defaults fill entries 0 to 4.
  if (params_all_zero(*chain) && defaults != nullptr) {
    for (int p = 0; p < kDefaultParams; ++p) chain->params[p] = defaults[p];
  }
  const bool side_lines = (flags & kChainSideLines) != 0;
  for (int32_t i = 0; i < n; ++i) {
    // Joint 2 takes its angles from float 24 on (rest 24-26, max 27-29, min 30-32, weights 33-35).
    // Its radius is radii[2], or with side lines radii[4], followed by the half-width in radii[5].
    define_joint(&joints[i], model, nodes != nullptr ? nodes[i] : first + i,
                 angles != nullptr ? angles + kAngleBlockFloats * i : nullptr,
                 radii != nullptr ? radii + (side_lines ? 2 * i : i) : nullptr, side_lines);
  }
  // Only the pointer is kept, so the list must stay valid for as long as the chain uses it.
  chain->capsules = capsules;
  // Replaces the old flags, so a bit such as kChainActive survives a new definition only if the
  // caller passes it in.
  chain->flags = kChainDefined | flags;
  memset(chain->name, 0, sizeof chain->name);
  if (name != nullptr) strncpy(chain->name, name, sizeof chain->name - 1);
  chain->currentAction = chain->previousAction = chain->previousSubState = 0;
  chain->transition = 0;
  chain->transitionFrames = 0;
  return 1;
}

}  // namespace

int32_t ChainJointsHeld(const Chain* chain, int32_t n) {
  if (chain == nullptr || chain->joints == nullptr || n < 0) return 0;
  // With 5 joints held, n = 8 gives 5 and n = 3 gives 3.
  return n < chain->jointCount ? n : chain->jointCount;
}

int32_t ChainDefineByNodes(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n, const int32_t* nodeList,
                           const float* defaultParams, const float* angleBlocks, const float* radii,
                           const CapsuleEntry* capsules, uint32_t chainFlags, const char* name) {
  // Returning before define leaves the chain's existing joints in place, whereas an n below 1 gets
  // as far as freeing them.
  if (nodeList == nullptr) return 0;
  return define(owner, chain, model, n, nodeList, 0, defaultParams, angleBlocks, radii, capsules, chainFlags, name);
}

int32_t ChainDefineByIndex(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n, int32_t firstNode,
                           const float* defaultParams, const float* angleBlocks, const float* radii,
                           const CapsuleEntry* capsules, uint32_t chainFlags, const char* name) {
  return define(owner, chain, model, n, nullptr, firstNode, defaultParams, angleBlocks, radii, capsules, chainFlags,
                name);
}
