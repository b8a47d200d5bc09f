/*
 * Builds each node's local matrix from its pose data and keeps the instance's placement in the
 * world. A full update goes node by node: a given matrix is used as it is, the placement root is
 * combined with the instance's placement, and other nodes are built from angles or a placement
 * kind, then multiplied by the rest matrix if they have one. The move and turn functions change
 * the placement matrix, write the root's local matrix again and only then have GmoBoneAnimate
 * rebuild the bone. kNodePlaced records that the root's local matrix has been written, so position
 * queries know when to build it first.
 */
#include "render3d/model/mdl_pose.h"

#include "core/base/math_rotations.h"
#include "core/base/math_tables.h"
#include "render3d/gmo/gmo_animate.h"
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_node.h"
#include "sdk/string.h"

namespace {

// 65536 units make a full turn, so this is 65536 / 360.
constexpr float kUnitsPerDegree = 182.04444f;
constexpr float kAllRotations = 1.1f;  // kind 8 turns about y and z too beyond this x
constexpr float kOne[3] = {1.0f, 1.0f, 1.0f};

// The cast truncates towards zero: 1 degree gives 182 units, and 90 degrees give 16383, one short
// of a quarter turn.
int32_t units(float degrees) { return static_cast<int32_t>(degrees * kUnitsPerDegree); }

SdkMat4& as_mat(float* m) { return *reinterpret_cast<SdkMat4*>(m); }

SdkVec3 xyz(const SdkVec4& v) { return {v.x, v.y, v.z}; }

SdkVec3 normalized(const SdkVec3& v) {
  SdkVec3 out;
  sdk_vec3_normalize(&out, &v);
  return out;
}

// The vector library's normalisation, which keeps row 1's direction.
void orthonormalise(SdkMat4& m) {
  // Row 2 becomes x cross y and row 0 is rebuilt as y cross row 2, so a row 0 that has drifted
  // towards row 1 comes back square to it. Lengths return to 1, which would wipe out a scale
  // applied earlier; row 3 is left alone.
  const SdkVec3 x = xyz(m.rows[0]), y = xyz(m.rows[1]);
  SdkVec3 z, x2;
  sdk_vec3_cross(&z, &x, &y);
  sdk_vec3_cross(&x2, &y, &z);
  const SdkVec3 rows[3] = {normalized(x2), normalized(y), normalized(z)};
  for (int r = 0; r < 3; ++r) m.rows[r] = {rows[r].x, rows[r].y, rows[r].z, 0.0f};
}

// M = M x the rotation about `axis` by `degrees`, then re-orthonormalised.
void turn(SdkMat4& m, int32_t axis, float degrees) {
  SdkMat4 r;
  sdk_mat4_identity(&r);
  MtxSetAxisRotation(&r, axis, units(degrees));
  sdk_mat4_mul(&m, &m, &r);
  orthonormalise(m);
}

void scale_rows(SdkMat4& m, const float* scale) {
  for (int r = 0; r < 3; ++r) {
    m.rows[r].x *= scale[r];
    m.rows[r].y *= scale[r];
    m.rows[r].z *= scale[r];
  }
}

// The direction kind: row 0 along the direction, rows 1 and 2 the shortest turn of the
// y and z axes after it, turned about x by the roll.
void direction_kind(SdkMat4& m, const ModelNode& node) {
  const SdkVec3 d = normalized({node.direction[0], node.direction[1], node.direction[2]});
  const float roll = node.direction[3];
  // The squared length of the part of d off the x axis; at 0 the division for k below is
  // impossible, so the roll alone sets rows 1 and 2.
  const float f = d.y * d.y + d.z * d.z;
  m.rows[0] = {d.x, d.y, d.z, 0.0f};
  if (f == 0.0f) {
    const float c = MathCos16(units(roll)), s = MathSin16(units(roll));
    m.rows[1] = {0.0f, c, s, 0.0f};
    m.rows[2] = {0.0f, -s, c, 0.0f};
  } else {
    // For d = (0, 1, 0), f and k are 1, row 1 becomes (-1, 0, 0) and row 2 stays (0, 0, 1): a
    // quarter turn about z.
    const float k = (1.0f - d.x) / f;
    m.rows[1] = {-d.y, d.x + d.z * d.z * k, -d.y * d.z * k, 0.0f};
    m.rows[2] = {-d.z, -d.y * d.z * k, d.x + d.y * d.y * k, 0.0f};
    if (roll != 0.0f) {
      SdkMat4 r;
      sdk_mat4_identity(&r);
      MtxSetAxisRotation(&r, 0, units(roll));
      // The roll multiplies from the left, so it mixes rows 1 and 2 and leaves row 0 on the
      // direction.
      sdk_mat4_mul(&m, &r, &m);
    }
  }
  // Scaling comes last, once the rows are unit length; of the placement kinds only this one reads
  // the scale pointer.
  if (node.scale_pointer != nullptr) scale_rows(m, node.scale_pointer);
}

// The matrix of the node's placement kind from identity, row 3 its position.
void build_kind(float* out, const ModelNode& node) {
  SdkMat4& m = as_mat(out);
  sdk_mat4_identity(&m);
  const float roll = node.direction[3];
  switch (node.flags & kNodeKinds) {
    case 0: direction_kind(m, node); break;
    case kNodeKindZ: turn(m, 2, roll); break;
    case kNodeKindY: turn(m, 1, roll); break;
    // Takes kNodeKindX and also any combination of several kind bits.
    default:
      turn(m, 0, roll);
      // A unit direction's x can't exceed 1, so a larger value can mark that direction[1] and
      // direction[2] hold angles too.
      if (node.direction[0] > kAllRotations) {
        turn(m, 1, node.direction[2]);
        turn(m, 2, node.direction[1]);
      }
      break;
  }
  // Written after the turns, since each multiplies from the right and would swing a position
  // already in row 3.
  m.rows[3] = {node.position[0], node.position[1], node.position[2], 1.0f};
}

// Rotations about z, y and x by the angles, rows 0-2 scaled (by 1 without a scale).
void build_angles(float* out, const ModelNode& node) {
  SdkMat4& m = as_mat(out);
  sdk_mat4_identity(&m);
  const int32_t axes[3] = {2, 1, 0};
  for (int32_t axis : axes) {
    SdkMat4 r;
    sdk_mat4_identity(&r);
    MtxSetAxisRotation(&r, axis, units(node.angles[axis]));
    sdk_mat4_mul(&m, &m, &r);
  }
  // Scaling the rows after the rotations stretches along the node's own axes, not the parent's.
  scale_rows(m, node.scale_pointer != nullptr ? node.scale_pointer : kOne);
  m.rows[3] = {node.position[0], node.position[1], node.position[2], 1.0f};
}

// out = m x the rest matrix when the node has a rest offset.
void with_rest(float* out, const float* m, const ModelNode& node) {
  if ((node.flags & kNodeRestOffset) != 0) {
    sdk_mat4_mul(&as_mat(out), &as_mat(const_cast<float*>(m)), &as_mat(const_cast<float*>(node.rest)));
  } else if (out != m) {
    sdk_copy_words(out, m, 16);
  }
}

// The root: orientation x placement (x rest), flag 0x80.
void place_root(ModelInstance* instance, ModelNode& node, bool keep_orientation, bool parent) {
  // The result stays in the instance, so that a later call with keep_orientation can reuse it
  // without reading the pose again.
  float* orientation = instance->matrices[kMdlRootOrientation];
  if (!keep_orientation) build_kind(orientation, node);
  float m[16];
  sdk_mat4_mul(&as_mat(m), &as_mat(orientation), &as_mat(instance->matrices[kMdlPlacement]));
  with_rest(m, m, node);
  // The parent matrix goes on last, outside placement and rest; MdlUpdateNodeMatrix asks for it,
  // update_node does not.
  if (parent && instance->parent_matrix != nullptr) {
    sdk_mat4_mul(&as_mat(m), &as_mat(m), &as_mat(const_cast<float*>(instance->parent_matrix)));
  }
  sdk_copy_words(node.local, m, 16);
  node.flags |= kNodePlaced;
}

ModelNode* node_state(ModelInstance* instance, int32_t node) {
  return reinterpret_cast<ModelNode*>(MdlNodeState(instance, node));
}

// The order of the tests sets the priority: disabled, matrix mode, placement root, held. A held
// flag therefore doesn't stop the root from being placed.
void update_node(ModelInstance* instance, ModelNode& node) {
  const uint32_t flags = node.flags;
  if ((flags & kNodeDisabled) != 0 || node.local == nullptr) return;
  if ((flags & kNodeMatrixMode) != 0) {
    if ((flags & kNodeSkipRestOnce) != 0) {
      sdk_copy_words(node.local, node.matrix, 16);
      // Cleared on use, so the next update applies the rest offset again.
      node.flags &= ~kNodeSkipRestOnce;
    } else {
      with_rest(node.local, node.matrix, node);
    }
    return;
  }
  if ((flags & kNodePlacementRoot) != 0) {
    place_root(instance, node, false, false);
    return;
  }
  if ((flags & kNodeHeld) != 0) return;
  // Any of the three bits is enough, and they aren't cleared here, so the matrix is rebuilt on
  // every update while one is set. Without them the stored node matrix is still written to the
  // bone.
  if ((flags & kNodeChanged) != 0) {
    if ((flags & kNodeAngleMode) != 0) {
      build_angles(node.matrix, node);
    } else {
      build_kind(node.matrix, node);
    }
  }
  with_rest(node.local, node.matrix, node);
}

// Skips nodes with any kNodeFlagOpSkip bit, which include kNodeDisabled and kNodeHeld. Once
// MdlSetNodeFlags has set 0x40000 on a node, MdlClearNodeFlags passes over it and can't take it
// off.
template <typename Change>
void each_changeable_node(ModelInstance* instance, Change change) {
  if (instance->node_states == nullptr || instance->model == nullptr) return;
  ModelNode* states = reinterpret_cast<ModelNode*>(instance->node_states);
  for (int32_t i = 0; i < instance->model->bone_count; ++i) {
    if ((states[i].flags & kNodeFlagOpSkip) == 0) change(states[i].flags);
  }
}

}  // namespace

extern "C" {

void MdlPoseHook(ModelInstance*) {}

void ModelInstMovedHook(ModelInstance*) {}

// Acts only on a placement root that is neither disabled nor in matrix mode; otherwise nothing is
// written and kNodePlaced stays as it was.
void MdlUpdateNodeMatrix(ModelInstance* instance, int32_t n, int keep_orientation) {
  ModelNode* node = node_state(instance, n);
  if (node == nullptr || (node->flags & kNodePlacementRoot) == 0) return;
  if ((node->flags & (kNodeDisabled | kNodeMatrixMode)) != 0) return;
  place_root(instance, *node, keep_orientation != 0, true);
}

void MdlUpdateAllNodes(ModelInstance* instance) {
  if (instance->node_states == nullptr || instance->model == nullptr) return;
  ModelNode* states = reinterpret_cast<ModelNode*>(instance->node_states);
  for (int32_t i = 0; i < instance->model->bone_count; ++i) update_node(instance, states[i]);
}

// The local matrices have to be written before GmoUpdate runs on the model.
void MdlUpdatePose(ModelInstance* instance) {
  MdlPoseHook(instance);
  MdlUpdateAllNodes(instance);
  GmoUpdate(instance->model, 0xFFFF);
}

void MdlGetRootPos(ModelInstance* instance, SdkVec3* out) {
  ModelNode* root = node_state(instance, 0);
  // A cleared kNodePlaced means the bone's matrices lag behind the placement or pose, so they are
  // rebuilt before being read.
  if (root != nullptr && (root->flags & kNodePlaced) == 0) {
    MdlUpdateNodeMatrix(instance, 0, 0);
    GmoBoneAnimate(root->bone, instance->model, kGmoRebuild);
  }
  const float* m = MdlNodeMatrix(instance, 0);
  *out = m != nullptr ? SdkVec3{m[12], m[13], m[14]} : SdkVec3{0.0f, 0.0f, 0.0f};
}

// The heading of row 0 in the x-z plane, ignoring its y part; 0 when there is no matrix.
int32_t MdlGetYaw(ModelInstance* instance) {
  const float* m = MdlNodeMatrix(instance, 0);
  if (m == nullptr) return 0;
  return -MathAtan2Angle16(m[2], m[0]);
}

// The instance's position is the placement's translation: the offset is in the world, however
// the placement is turned.
void MdlMoveBy(ModelInstance* instance, const SdkVec3* offset) {
  ModelNode* root = node_state(instance, 0);
  if (root == nullptr) return;
  SdkVec4& position = as_mat(instance->matrices[kMdlPlacement]).rows[3];
  position.x += offset->x;
  position.y += offset->y;
  position.z += offset->z;
  root->flags &= ~(kNodeChanged | kNodePlaced);
  MdlUpdateNodeMatrix(instance, 0, 0);
  GmoBoneAnimate(root->bone, instance->model, kGmoRebuild);
}

// Moves by the difference because the root's position also contains the pose's own offset. With an
// unturned placement at x 2 and a pose offset of 1, the root is at 3; asking for 10 adds 7 and
// leaves the placement at 9.
void MdlSetRootPos(ModelInstance* instance, const SdkVec3* point) {
  SdkVec3 now;
  MdlGetRootPos(instance, &now);
  const SdkVec3 offset = {point->x - now.x, point->y - now.y, point->z - now.z};
  MdlMoveBy(instance, &offset);
}

void MdlRotateY(ModelInstance* instance, int32_t angle) {
  ModelNode* root = node_state(instance, 0);
  if (root == nullptr) return;
  SdkVec3 before;
  MdlGetRootPos(instance, &before);
  SdkMat4& placement = as_mat(instance->matrices[kMdlPlacement]);
  SdkMat4 r;
  sdk_mat4_identity(&r);
  MtxSetAxisRotation(&r, 1, angle);
  // This also swings the placement's translation about the world origin: half a turn takes x 10 to
  // -10. The before and after positions then differ by 20, which is added back so that the root
  // turns on the spot.
  sdk_mat4_mul(&placement, &placement, &r);
  // Keeping the orientation makes the turn the only difference between the two positions.
  MdlUpdateNodeMatrix(instance, 0, 1);
  GmoBoneAnimate(root->bone, instance->model, kGmoRebuild);
  SdkVec3 after;
  MdlGetRootPos(instance, &after);
  placement.rows[3].x += before.x - after.x;
  placement.rows[3].y += before.y - after.y;
  placement.rows[3].z += before.z - after.z;
  MdlUpdateNodeMatrix(instance, 0, 1);
  GmoBoneAnimate(root->bone, instance->model, kGmoRebuild);
}

void MdlSetYaw(ModelInstance* instance, int32_t angle) { MdlRotateY(instance, angle - MdlGetYaw(instance)); }

// Flags are not copied, so the destination's own mode and kind bits decide how the copied numbers
// are read. Nodes missing on either side are skipped. The bones' local matrices change only at the
// next update.
void MdlCopyPose(ModelInstance* destination, ModelInstance* source, int32_t count) {
  constexpr int kCopied[] = {kMdlMatrix0, kMdlPlacement, kMdlRootOrientation};
  for (int m : kCopied) sdk_copy_words(destination->matrices[m], source->matrices[m], 16);
  for (int32_t n = 0; n < count; ++n) {
    ModelNode* to = node_state(destination, n);
    const ModelNode* from = node_state(source, n);
    if (to == nullptr || from == nullptr) continue;
    sdk_copy_words(to->matrix, from->matrix, 16);
    sdk_copy_words(to->position, from->position, 4);
    sdk_copy_words(to->scale, from->scale, 4);
    // A scale pointer at the source's own scale points at the destination's.
    to->scale_pointer = from->scale_pointer == from->scale ? to->scale : from->scale_pointer;
    sdk_copy_words(to->angles, from->angles, 4);
    sdk_copy_words(to->direction, from->direction, 4);
    to->flags |= kNodeChanged;
  }
}

void MdlSetNodeFlags(ModelInstance* instance, uint32_t flags) {
  each_changeable_node(instance, [flags](uint32_t& f) { f |= flags; });
}

void MdlToggleNodeFlags(ModelInstance* instance, uint32_t flags) {
  each_changeable_node(instance, [flags](uint32_t& f) { f ^= flags; });
}

void MdlClearNodeFlags(ModelInstance* instance, uint32_t flags) {
  each_changeable_node(instance, [flags](uint32_t& f) { f &= ~flags; });
}

// Unlike the three operations above, this replaces the whole word on every node, so mode, kind and
// root bits survive only if value contains them.
void MdlAssignNodeFlags(ModelInstance* instance, uint32_t value) {
  if (instance->node_states == nullptr || instance->model == nullptr) return;
  ModelNode* states = reinterpret_cast<ModelNode*>(instance->node_states);
  for (int32_t i = 0; i < instance->model->bone_count; ++i) states[i].flags = value;
}

}  // extern "C"
