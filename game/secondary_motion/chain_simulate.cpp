// A chain's bones moved joint by joint from the root: inertia against the bone's own motion,
// gravity, a frame rebuilt around the chain's bone axis, then the joint's angle limits.
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_engine.h"
#include "secondary_motion/chain_geometry.h"
#include "secondary_motion/chain_rules.h"
#include "sdk/math.h"

namespace {

constexpr float kLargestStep = 0.3f;
constexpr float kSmallestStep = 0.005f;
constexpr float kVelocityKept = 0.8f;
constexpr float kVelocityDecay = 0.6f;

// The fighter's status bits that stop or steer the chains.
constexpr uint32_t kHeldStatus3 = 0x4;
constexpr uint32_t kSkipStatus1 = 0x1;
constexpr uint32_t kNoInertiaStatus6 = 0x4000;
constexpr uint32_t kNoInertiaStatus0 = 0x80;

SdkMat4* as_matrix(float* m) { return reinterpret_cast<SdkMat4*>(m); }

// The chain's bone axis: 0 = X, 1 = Y, 2 = Z.
int chain_axis(uint32_t flags) {
  if (flags & kChainAxisY) return 1;
  return (flags & kChainAxisZ) ? 2 : 0;
}

// Whether the joint sits this call out; a half-rate joint toggles its skip bit.
bool skipped(ChainJoint* joint, const FighterObject* fighter) {
  if ((joint->flags & kJointSkipWhileHeld) && (ChainStatusWord(fighter, 3) & kHeldStatus3)) return true;
  if ((joint->flags & kJointSkipWhileStatus1) && (ChainStatusWord(fighter, 1) & kSkipStatus1)) return true;
  if (joint->flags & kJointHalfRate) {
    joint->flags ^= kJointSkip;
    return (joint->flags & kJointSkip) == 0;
  }
  return (joint->flags & kJointSkip) != 0;
}

// The joint's world matrix = its local matrix combined with `parent_world`.
void place(ChainJoint* joint, const SdkMat4* parent_world) {
  if (joint->world == nullptr || joint->local == nullptr) return;
  sdk_mat4_mul(as_matrix(joint->world), as_matrix(joint->local), parent_world);
}

void inertia(SdkVec4* v, ChainJoint* joint, const Chain& chain, const SdkVec3& d, const FighterObject* fighter) {
  const float* p = chain.params;
  const float step = sqrtf(d.x * d.x + d.y * d.y + d.z * d.z);
  if (step > kLargestStep || step < kSmallestStep || (ChainStatusWord(fighter, 6) & kNoInertiaStatus6) ||
      (ChainStatusWord(fighter, 0) & kNoInertiaStatus0)) {
    v->y -= p[3];
    return;
  }
  v->x += d.x * p[0];
  v->y += d.y * p[1] - p[3];
  v->z += d.z * p[2];
  SdkVec3& u = joint->velocity;
  if (joint->flags & (kJointCollided | kJointDecayOnly)) {
    u = {u.x * kVelocityDecay, u.y * kVelocityDecay, u.z * kVelocityDecay};
    return;
  }
  u = {(u.x + d.x * p[4]) * kVelocityKept, (u.y + d.y * p[4]) * kVelocityKept, (u.z + d.z * p[4]) * kVelocityKept};
  v->x -= u.x;
  v->y -= u.y;
  v->z -= u.z;
}

// Relaxes each angle toward its rest angle by its weight, then clamps it to its limits.
void limit(SdkMat4* local, const ChainJoint& joint, const ModelNode& node) {
  const SdkMat4* rest = reinterpret_cast<const SdkMat4*>(node.rest);
  JointPose pose;
  JointPoseRelative(&pose, local, rest, node.rotation_order);
  float* angles = &pose.angles.x;
  const float* rest_angles = &joint.restAngles.x;
  const float* max_angles = &joint.maxAngles.x;
  const float* min_angles = &joint.minAngles.x;
  const float* weights = &joint.returnWeights.x;
  for (int k = 0; k < 3; ++k) {
    if (weights[k] < 1.0f) angles[k] += weights[k] * (rest_angles[k] - angles[k]);
    if (angles[k] > max_angles[k]) angles[k] = max_angles[k];
    if (angles[k] < min_angles[k]) angles[k] = min_angles[k];
  }
  JointPoseCompose(local, &pose, rest);
}

void simulate_joint(ChainJoint* joint, const Chain& chain, ModelInstance* model, ModelNode* node, int axis,
                    const FighterObject* fighter) {
  SdkMat4* local = as_matrix(joint->local);
  const SdkVec4 bind = joint->bindLocal.rows[3];
  local->rows[3] = bind;
  SdkMat4 w = *ChainBoneWorld(joint->bone);
  ChainNodeTake(node);
  // The bone's world position, as a pose from its world matrix would give it.
  const SdkVec3 p = {w.rows[3].x, w.rows[3].y, w.rows[3].z};
  const SdkVec3 d = {joint->lastPosition.x - p.x, joint->lastPosition.y - p.y, joint->lastPosition.z - p.z};
  inertia(&w.rows[axis], joint, chain, d, fighter);
  MtxOrthonormalize("XYZ"[axis], &w, &w);
  // The parent's world matrix stays as it is through the joint's step: taken once.
  const SdkMat4* parent_world = joint->parentBone != nullptr ? ChainBoneWorld(joint->parentBone) : nullptr;
  SdkMat4 l;
  if (parent_world != nullptr) {
    ChainLocalUnder(&l, parent_world, &w);
  } else {
    l = *local;
  }
  limit(&l, *joint, *node);
  l.rows[3] = bind;
  SdkVec3 scale;
  if (ChainModelScale(model, &scale)) {
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int r = 0; r < 3; ++r) {
      l.rows[r] = {l.rows[r].x * s[r], l.rows[r].y * s[r], l.rows[r].z * s[r], l.rows[r].w * s[r]};
    }
  }
  *local = l;
  if (parent_world != nullptr) {
    place(joint, parent_world);
  } else if (joint->world != nullptr) {
    *as_matrix(joint->world) = l;
  }
  joint->lastPosition = p;
}

}  // namespace

int32_t ChainSimulate(ChainOwner* owner, Chain* chain, ModelInstance* model, int32_t n) {
  if (owner == nullptr || chain == nullptr || model == nullptr || owner->fighter == nullptr) return 0;
  const FighterObject* fighter = owner->fighter;
  const int32_t held = ChainJointsHeld(chain, n);
  const int axis = chain_axis(chain->flags);
  for (int32_t i = (chain->flags & kChainSkipRoot) ? 1 : 0; i < held; ++i) {
    ChainJoint* joint = &chain->joints[i];
    if (i == 0 && (chain->flags & kChainCarryRoot)) {
      if (held > 1 && joint->world != nullptr) place(&chain->joints[1], as_matrix(joint->world));
      continue;
    }
    if (skipped(joint, fighter)) continue;
    ModelNode* node = ChainNodeState(model, joint->node);
    if (node == nullptr || joint->bone == nullptr) continue;
    simulate_joint(joint, *chain, model, node, axis, fighter);
    if (i + 1 < held && joint->world != nullptr) place(&chain->joints[i + 1], as_matrix(joint->world));
  }
  return 1;
}
