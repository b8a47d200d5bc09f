/*
 * Turns a bone's local matrix into a pose of translation and angles, and writes such a pose back.
 * The node versions look up the bone and the node state, build the rest frame and pass both to the
 * bone versions. Reading stores the node's rotation order in the pose and writing doesn't, so a
 * pose must be read, or given its order, before it is written.
 */
#include "secondary_motion/chain_pose_transfer.h"

#include "secondary_motion/chain_bones.h"

namespace {

constexpr float kMirroredFrame = -0.9f;  // a frame diagonal below this flips that angle
// No diagonal is below minus infinity, so composing makes no flips of its own; JointPoseToBone has
// already made them.
constexpr float kNeverMirrored = -__builtin_inff();

SdkMat4* as_matrix(float* m) { return reinterpret_cast<SdkMat4*>(m); }

bool node_in_range(int32_t node) { return node >= 0 && node < kPoseNodes; }

// The node's rest frame when its rest matrix is not the identity; null otherwise.
const SdkMat4* rest_frame(const ModelNode* node, SdkMat4* frame) {
  if ((node->flags & kNodeRestOffset) == 0) return nullptr;
  __builtin_memcpy(frame, node->rest, sizeof *frame);
  // Clears the translation and leaves only the rotation. The result points into the caller's
  // frame, which must outlive its use.
  frame->rows[3] = {0.0f, 0.0f, 0.0f, 1.0f};
  return frame;
}

}  // namespace

int32_t JointPoseFromBone(GmoBone* bone, JointPose* pose, const SdkMat4* rest) {
  if (bone == nullptr || pose == nullptr) return 0;
  // The pose keeps the address of the bone's matrix, not a copy.
  pose->boneLocal = bone->local;
  const SdkMat4* local = as_matrix(bone->local);
  JointPoseRelativeMirrored(pose, local, rest, pose->order, kMirroredFrame);
  pose->position = {local->rows[3].x, local->rows[3].y, local->rows[3].z};
  return 1;
}

int32_t JointPoseToBone(GmoBone* bone, JointPose* pose, const SdkMat4* rest) {
  if (bone == nullptr || pose == nullptr) return 0;
  if (rest != nullptr) {
    float* angles = &pose->angles.x;
    for (int k = 0; k < 3; ++k) {
      // Walks the diagonal: k = 1 reads rows[1].y. The flip stays in the caller's pose, so writing
      // the same pose twice would negate these angles again.
      if ((&rest->rows[k].x)[k] < kMirroredFrame) angles[k] = -angles[k];
    }
  }
  JointPoseComposeMirrored(as_matrix(bone->local), pose, rest, kNeverMirrored);
  return 1;
}

int32_t JointPoseReadNode(ModelInstance* model, JointPose* pose, int32_t node) {
  if (model == nullptr || pose == nullptr || !node_in_range(node)) return 0;
  GmoBone* bone = ChainNodeBone(model, node);
  const ModelNode* state = ChainNodeState(model, node);
  if (bone == nullptr || state == nullptr) return 0;
  pose->order = state->rotation_order;
  SdkMat4 frame;
  return JointPoseFromBone(bone, pose, rest_frame(state, &frame));
}

int32_t JointPoseWriteNode(ModelInstance* model, JointPose* pose, int32_t node) {
  if (model == nullptr || pose == nullptr || !node_in_range(node)) return 0;
  GmoBone* bone = ChainNodeBone(model, node);
  const ModelNode* state = ChainNodeState(model, node);
  if (bone == nullptr || state == nullptr) return 0;
  SdkMat4 frame;
  return JointPoseToBone(bone, pose, rest_frame(state, &frame));
}

int32_t JointPoseFromWorld(ModelInstance* model, JointPose* pose, int32_t node) {
  if (model == nullptr || pose == nullptr || !node_in_range(node)) return 0;
  const ModelNode* state = ChainNodeState(model, node);
  GmoBone* bone = ChainNodeBone(model, node);
  if (state == nullptr || bone == nullptr) return 0;
  pose->order = state->rotation_order;
  // The world matrix is copied, so later bone changes don't reach the pose. The angles are not set
  // here.
  pose->world = *ChainBoneWorld(bone);
  pose->position = {pose->world.rows[3].x, pose->world.rows[3].y, pose->world.rows[3].z};
  pose->scale = {1.0f, 1.0f, 1.0f};
  return 1;
}
