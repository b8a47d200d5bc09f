// A model of 22 nodes for the rows that ask a fighter's body: every node far off at
// (100, 100, 100), its node state's world matrix the bone's, until a case places it.
#pragma once

#include <stdint.h>

#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"

namespace script_test {

constexpr int kBodyNodes = 22;

struct BodyModel {
  alignas(16) uint8_t states[kBodyNodes * kMdlNodeStateBytes];
  GmoBone bones[kBodyNodes];
  GmoBone* bone_list[kBodyNodes];
  GmoModel gmo;
  int16_t nodes[kBodyNodes + 1];
  ModelInstance instance;
};

void build_body(BodyModel& body);
// Node n's world position.
void place_node(BodyModel& body, int node, float x, float y, float z);

}  // namespace script_test
