// A model instance of three nodes on three bones, for the commands that place things on nodes:
// node 1 turned a quarter about Z at (1, 2, 3) (its local matrix moved 7 along X), node 2 at
// (0, 0, 5), node 0 at the origin. Built without node states.
#pragma once

#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"

namespace script_test {

struct ThreeNodeModel {
  alignas(16) uint8_t states[3 * kMdlNodeStateBytes];
  GmoBone bones[3];
  GmoBone* bone_list[3];
  GmoModel gmo;
  int16_t nodes[4];
  ModelInstance instance;
};

void build_three_node_model(ThreeNodeModel& model);
// Gives the model node states whose world matrices are the bones' (on), or takes them away.
void use_node_states(ThreeNodeModel& model, bool on);

}  // namespace script_test
