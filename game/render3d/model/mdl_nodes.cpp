/*
 * Resolves node numbers to bones for the matrix and state accessors. They go through node_bone,
 * which takes the index from the node table and checks it against the model's bone count. The
 * pointers returned lead into the model or the instance, so they die with it.
 */
#include "render3d/model/mdl_nodes.h"

namespace {

// The node's bone, null when the node has none or its index is not below the bone count.
GmoBone* node_bone(const ModelInstance* model, int32_t n) {
  const int32_t bone = MdlNodeBoneIndex(model, n);
  const GmoModel* gmo = model->model;
  if (bone < 0 || gmo == nullptr || bone >= gmo->bone_count) return nullptr;
  return gmo->bones[bone];
}

}  // namespace

extern "C" {

int32_t MdlNodeBoneIndex(const ModelInstance* model, int32_t n) {
  const int16_t* nodes = model->nodes;
  // Entry 0 is the number of nodes and node n is at entry 1 + n. A node inside the table can still
  // hold -1.
  if (nodes == nullptr || n < 0 || n >= nodes[0]) return -1;
  return nodes[1 + n];
}

int32_t MdlNodeValid(const ModelInstance* model, int32_t n) {
  if (model->nodes == nullptr || model->nodes[0] <= 0 || model->node_states == nullptr) return -1;
  return MdlNodeBoneIndex(model, n) >= 0 ? n : -1;
}

float* MdlNodeMatrix(ModelInstance* model, int32_t n) {
  GmoBone* bone = node_bone(model, n);
  return bone != nullptr ? GmoBoneMatrix(bone) : nullptr;
}

float* MdlNodePos(ModelInstance* model, int32_t n) {
  float* matrix = MdlNodeMatrix(model, n);
  return matrix != nullptr ? matrix + 12 : nullptr;
}

float* MdlNodeLocalMatrix(ModelInstance* model, int32_t n) {
  GmoBone* bone = node_bone(model, n);
  return bone != nullptr ? bone->local : nullptr;
}

uint8_t* MdlNodeState(ModelInstance* model, int32_t n) {
  // The states are laid out by bone index, one per bone, so the bone check also bounds the offset
  // below.
  if (model->node_states == nullptr || node_bone(model, n) == nullptr) return nullptr;
  return model->node_states + MdlNodeBoneIndex(model, n) * kMdlNodeStateBytes;
}

}
