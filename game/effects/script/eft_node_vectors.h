// A bound model's node state by node number, its node matrix and the node vector a select word
// picks: what the node opcodes edit and the animators of opcode 18 move.
#pragma once

#include <stdint.h>

#include "render3d/model/mdl_nodes.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"

enum : uint32_t { kEftSelectPosition = 0x200, kEftSelectScale = 0x400 };

inline ModelNode* EftNodeState(ModelInstance* model, int32_t node) {
  return model != nullptr ? reinterpret_cast<ModelNode*>(MdlNodeState(model, node)) : nullptr;
}

// The node matrix of the node's state (in matrix mode the node's pose); null without a state.
inline float* EftNodeMatrix(ModelInstance* model, int32_t node) {
  ModelNode* state = EftNodeState(model, node);
  return state != nullptr ? state->matrix : nullptr;
}

// Position (0x200), scale (0x400), else the rotation: the angles in angle mode, else the
// direction.
inline float* EftNodeVector(ModelNode* n, uint32_t select) {
  if ((select & kEftSelectPosition) != 0) return n->position;
  if ((select & kEftSelectScale) != 0) return n->scale;
  return (n->flags & kNodeAngleMode) != 0 ? n->angles : n->direction;
}
