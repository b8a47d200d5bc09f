// A hand-made model of two nodes that poses as a loaded model does: node states set up from
// the bones, node 0 the placement root at (x, 0, 0) under a placement at (1, 2, 3), node 1 its
// child moved 7 along z, nothing placed or posed yet.
#pragma once

#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"

namespace script_test {

constexpr int kPosedNodes = 2;

struct PosedModel {
  GmoBone bones[kPosedNodes];
  GmoBone* bone_list[kPosedNodes];
  GmoModel gmo;
  ModelInstance instance;
  int16_t nodes[1 + kPosedNodes];
  ModelNode states[kPosedNodes];
};

void make_posed(PosedModel& m, float x);

}  // namespace script_test
