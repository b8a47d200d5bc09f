// Node queries that look past the instance into its attachments.
#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"

namespace {

// Visits the direct attachments in ring order, not their own attachments, and stops as soon as
// visit returns true.
template <typename Visit>
void each_searched_attachment(ModelInstance* instance, Visit visit) {
  for (ListLink* l = instance->attachments.next; l != &instance->attachments; l = l->next) {
    ModelInstance* child = static_cast<ModelInstance*>(l->owner);
    if ((child->flags & kMdlNoNodeSearch) == 0 && visit(child)) return;
  }
}

}  // namespace

extern "C" {

// The instance's own node wins; attachments are asked only when it has none. The state returned
// may therefore belong to a child.
uint8_t* MdlFindNodeState(ModelInstance* instance, int32_t node) {
  uint8_t* state = MdlNodeState(instance, node);
  if (state != nullptr) return state;
  each_searched_attachment(instance, [&](ModelInstance* child) {
    state = MdlNodeState(child, node);
    return state != nullptr;
  });
  return state;
}

// The bone index can be a child's, and the result does not say whose, so it tells that the node
// exists rather than where.
int32_t MdlNodeValidDeep(ModelInstance* instance, int32_t node) {
  int32_t bone = MdlNodeBoneIndex(instance, node);
  if (bone >= 0) return bone;
  each_searched_attachment(instance, [&](ModelInstance* child) {
    bone = MdlNodeBoneIndex(child, node);
    return bone >= 0;
  });
  return bone;
}

float* MdlNodeWorldMatrix(ModelInstance* instance, int32_t node) {
  ModelNode* state = reinterpret_cast<ModelNode*>(MdlNodeState(instance, node));
  // Reads the bone's world matrix directly, without going through GmoBoneMatrix as MdlNodeMatrix
  // does.
  return state != nullptr ? state->world : nullptr;
}

float* MdlNodeMatrix3(ModelInstance* instance, int32_t node) { return MdlNodeMatrix(instance, node); }

// Compares table sizes, not bones found: tables of 56 and 71 entries give 71. Attachments closed
// to node searches count here too, and without any table the answer is 0.
int32_t MdlMaxNodeCount(ModelInstance* instance) {
  int32_t most = instance->nodes != nullptr ? instance->nodes[0] : 0;
  for (ListLink* l = instance->attachments.next; l != &instance->attachments; l = l->next) {
    const ModelInstance* child = static_cast<ModelInstance*>(l->owner);
    if (child->nodes != nullptr && child->nodes[0] > most) most = child->nodes[0];
  }
  return most;
}

}  // extern "C"
