/*
 * Translates between a model's node numbers, the bones behind them and the matrices that place
 * those bones. To put a bone at a world matrix, the parent's world is rebuilt, inverted and
 * multiplied in, which yields the bone's new local matrix. A null model gives a null bone or node
 * state, and the scale and hand-over helpers accept that null state. Nothing is stored here
 * between calls: the state lives in the bones and in each node's flag word.
 */
#include "secondary_motion/chain_bones.h"

#include "render3d/gmo/gmo_animate.h"
#include "render3d/model/mdl_nodes.h"

namespace {

constexpr uint32_t kNodeOwnedByChains = 0x400000;

SdkMat4* as_matrix(float* m) { return reinterpret_cast<SdkMat4*>(m); }

float at(const SdkMat4& m, int r, int c) { return (&m.rows[r].x)[c]; }
float& at(SdkMat4& m, int r, int c) { return (&m.rows[r].x)[c]; }

// The inverse of an affine matrix (rows: rotation and scale, then the translation); the
// identity for a singular one.
void affine_inverse(SdkMat4* out, const SdkMat4& m) {
  // Row 0's cofactors give the determinant and, times 1/det, column 0 of the inverse. For a scale
  // of 2 and a translation of (4, 0, 0), c00 is 4 and det 8, so the diagonal becomes 0.5 and the
  // translation (-2, 0, 0).
  const float c00 = at(m, 1, 1) * at(m, 2, 2) - at(m, 1, 2) * at(m, 2, 1);
  const float c01 = at(m, 1, 2) * at(m, 2, 0) - at(m, 1, 0) * at(m, 2, 2);
  const float c02 = at(m, 1, 0) * at(m, 2, 1) - at(m, 1, 1) * at(m, 2, 0);
  const float det = at(m, 0, 0) * c00 + at(m, 0, 1) * c01 + at(m, 0, 2) * c02;
  sdk_mat4_identity(out);
  // out already holds the identity here, so under a parent scaled to zero ChainLocalUnder yields
  // the world matrix itself instead of infinities.
  if (det == 0.0f || !__builtin_isfinite(det)) return;
  const float inv = 1.0f / det;
  at(*out, 0, 0) = c00 * inv;
  at(*out, 1, 0) = c01 * inv;
  at(*out, 2, 0) = c02 * inv;
  at(*out, 0, 1) = (at(m, 0, 2) * at(m, 2, 1) - at(m, 0, 1) * at(m, 2, 2)) * inv;
  at(*out, 1, 1) = (at(m, 0, 0) * at(m, 2, 2) - at(m, 0, 2) * at(m, 2, 0)) * inv;
  at(*out, 2, 1) = (at(m, 0, 1) * at(m, 2, 0) - at(m, 0, 0) * at(m, 2, 1)) * inv;
  at(*out, 0, 2) = (at(m, 0, 1) * at(m, 1, 2) - at(m, 0, 2) * at(m, 1, 1)) * inv;
  at(*out, 1, 2) = (at(m, 0, 2) * at(m, 1, 0) - at(m, 0, 0) * at(m, 1, 2)) * inv;
  at(*out, 2, 2) = (at(m, 0, 0) * at(m, 1, 1) - at(m, 0, 1) * at(m, 1, 0)) * inv;
  // Runs last because the translation is carried back through the finished 3 x 3 part of the
  // inverse.
  for (int c = 0; c < 3; ++c) {
    at(*out, 3, c) = -(at(m, 3, 0) * at(*out, 0, c) + at(m, 3, 1) * at(*out, 1, c) + at(m, 3, 2) * at(*out, 2, c));
  }
}

}  // namespace

GmoBone* ChainNodeBone(ModelInstance* model, int32_t node) {
  if (model == nullptr) return nullptr;
  const int32_t index = MdlNodeBoneIndex(model, node);
  return index >= 0 ? GmoGetBone(model->model, index) : nullptr;
}

ModelNode* ChainNodeState(ModelInstance* model, int32_t node) {
  if (model == nullptr) return nullptr;
  return reinterpret_cast<ModelNode*>(MdlNodeState(model, node));
}

SdkMat4* ChainBoneWorld(GmoBone* bone) {
  GmoBoneAnimate(bone, GmoBoneGetModel(bone), kGmoRebuild);
  return as_matrix(GmoBoneMatrix(bone));
}

GmoBone* ChainParentBone(const GmoBone* bone) { return GmoGetBone(GmoBoneGetModel(bone), GmoBoneGetParent(bone)); }

void BoneLocalFromWorld(SdkMat4* out, GmoBone* bone, const SdkMat4* world) {
  GmoBone* parent = ChainParentBone(bone);
  if (parent == nullptr) {
    *out = *as_matrix(bone->local);
    return;
  }
  ChainLocalUnder(out, ChainBoneWorld(parent), world);
}

void ChainLocalUnder(SdkMat4* out, const SdkMat4* parentWorld, const SdkMat4* world) {
  SdkMat4 inverse;
  affine_inverse(&inverse, *parentWorld);
  sdk_mat4_mul(out, world, &inverse);
}

int32_t ChainModelScale(ModelInstance* model, SdkVec3* out) {
  *out = {1.0f, 1.0f, 1.0f};
  const ModelNode* node = ChainNodeState(model, kModelScaleNode);
  if (node == nullptr) return 0;
  if (node->scale_pointer != nullptr) *out = {node->scale_pointer[0], node->scale_pointer[1], node->scale_pointer[2]};
  return 1;
}

float ChainModelScaleAverage(ModelInstance* model) {
  SdkVec3 s;
  if (!ChainModelScale(model, &s)) return 1.0f;
  return (s.x + s.y + s.z) * (1.0f / 3.0f);
}

void ChainNodeTake(ModelNode* node) {
  // One assignment sets the ownership bit and clears the changed bits, so the node never carries
  // both; ChainNodeGive is the exact reverse.
  if (node != nullptr) node->flags = (node->flags | kNodeOwnedByChains) & ~kNodeChanged;
}

void ChainNodeGive(ModelNode* node) {
  if (node != nullptr) node->flags = (node->flags | kNodeChanged) & ~kNodeOwnedByChains;
}
