/*
 * Finds the model nodes a shot is tied to and builds the matrices and vectors that place and turn
 * it. Matrices are passed as 16 floats, with the Z axis in row 2 and the position in row 3. A
 * missing node comes back as null, which the anchor functions accept as no anchor.
 */
#include "battle/shots/shot_geometry.h"

#include "core/base/math_rotations.h"
#include "core/base/math_utils.h"
#include "render3d/model/mdl_nodes.h"

namespace {

constexpr uint32_t kNodesOfShotModel = 0x1;  // behaviour flags
constexpr int32_t kUprightTurn = -0x4000;

}  // namespace

extern "C" {

const float* ShotModelNode(uint32_t model, int32_t node) {
  if (model == 0) return nullptr;
  return MdlNodeMatrix(reinterpret_cast<ModelInstance*>(static_cast<uintptr_t>(model)), node);
}

const float* ShotNodeOf(const ShotObject* s, const FighterObject* owner, int32_t node) {
  const float* m = nullptr;
  if ((s->behaviour_flags & kNodesOfShotModel) != 0) {
    m = ShotModelNode(s->model, node);
  } else if (owner != nullptr) {
    m = ShotModelNode(owner->model, node);
  }
  // The shot's own model is the last resort, so an owner lacking the node does not leave the shot
  // without a frame.
  return m != nullptr ? m : ShotModelNode(s->model, node);
}

void ShotTurnUpright(float* matrix) {
  SdkMat4 turned;
  MathMatRotZ(&turned, ShotMat(matrix), kUprightTurn);
  *ShotMat(matrix) = turned;
}

void ShotFaceDirection(float* matrix, const SdkVec3* direction) {
  MtxFromDirection(ShotMat(matrix), kShotAxisZ, kShotReferenceY, direction);
  ShotTurnUpright(matrix);
}

void ShotThroughAnchor(SdkVec3* out, const float* anchor, const SdkVec3* direction) {
  // Working on a local copy lets `out` and `direction` be the same vector.
  SdkVec3 turned = *direction;
  if (anchor != nullptr) MtxRotateVector(&turned, ShotMat(anchor), direction);
  sdk_vec3_normalize(out, &turned);
}

void ShotPointOnAnchor(SdkVec3* out, const float* anchor, const SdkVec3* offset) {
  if (anchor == nullptr) {
    *out = *offset;
    return;
  }
  MtxTransformPoint(out, ShotMat(anchor), offset);
}

void ShotCopyMainMatrix(ShotTaskWork* w) {
  *ShotMat(w->drawn_matrix) = *ShotMat(w->main_matrix);
  *ShotMat(w->start_matrix) = *ShotMat(w->main_matrix);
}

}  // extern "C"
