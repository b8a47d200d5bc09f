// Models for the shot and drawing tests: a fighter gets a model of sixteen nodes, node n on
// bone n, every bone's world matrix the identity, so a test can place any node a shot anchors,
// aims or returns to, or the draw step measures, by writing that node's matrix.
#include <stdint.h>

#include "battle/shots/shot_geometry.h"
#include "render3d/gmo/gmo_model.h"
#include "render3d/model/model_instance.h"
#include "sdk/string.h"
#include "shared/fighter_object.h"

namespace {

constexpr int kNodes = 16, kModels = 2;

struct NodeModel {
  ModelInstance instance;
  GmoModel gmo;
  GmoBone bones[kNodes];
  GmoBone* bone_table[kNodes];
  int16_t nodes[1 + kNodes];
};

NodeModel models[kModels];

}  // namespace

extern "C" {

// Model k (0 or 1) made afresh and given to the fighter.
void node_model(FighterObject* f, int32_t k) {
  NodeModel& m = models[k & 1];
  memset(&m, 0, sizeof m);
  m.instance.model = &m.gmo;
  m.instance.nodes = m.nodes;
  m.gmo.bones = m.bone_table;
  m.gmo.bone_count = kNodes;
  m.nodes[0] = kNodes;
  for (int n = 0; n < kNodes; ++n) {
    m.nodes[1 + n] = static_cast<int16_t>(n);
    m.bone_table[n] = &m.bones[n];
    for (int i = 0; i < 4; ++i) m.bones[n].world[5 * i] = 1.0f;
  }
  f->model = reinterpret_cast<uint32_t>(&m.instance);
}

// Node n of the fighter's model loses its bone.
void node_model_unbind(FighterObject* f, int32_t node) {
  reinterpret_cast<ModelInstance*>(f->model)->nodes[1 + node] = -1;
}

// The world matrix of the fighter's model node, 0 without one.
uint32_t node_model_matrix(const FighterObject* f, int32_t node) {
  return reinterpret_cast<uint32_t>(ShotModelNode(f->model, node));
}

}  // extern "C"
