// The two-node posable model (posed_model.h).
#include "posed_model.h"

#include "render3d/model/mdl_nodes.h"
#include "sdk/gu.h"
#include "sdk/string.h"

namespace script_test {

// The model points into itself (bone list, node table, states), so it must stay where it was
// filled: a byte copy would still point at the first.
void make_posed(PosedModel& m, float x) {
  memset(&m, 0, sizeof m);
  for (int n = 0; n < kPosedNodes; ++n) {
    sdk_mat4_identity(reinterpret_cast<SdkMat4*>(m.bones[n].local));
    m.bones[n].parent = n - 1;
    m.bone_list[n] = &m.bones[n];
    m.nodes[1 + n] = static_cast<int16_t>(n);
  }
  m.gmo.bones = m.bone_list;
  m.gmo.bone_count = kPosedNodes;
  // With the loop's entries the table reads 2, 0, 1: the count, then the bone indices.
  m.nodes[0] = kPosedNodes;
  ModelInstance& in = m.instance;
  in.model = &m.gmo;
  in.nodes = m.nodes;
  in.node_count = kPosedNodes;
  in.node_states = reinterpret_cast<uint8_t*>(m.states);
  for (float* matrix : in.matrices) sdk_mat4_identity(reinterpret_cast<SdkMat4*>(matrix));
  // Needs the pointers above; the positions come after it, since it sets the states from the
  // bones.
  MdlInitNodes(&in);
  m.states[0].position[0] = x;
  m.states[1].position[2] = 7.0f;
  float* placement = in.matrices[kMdlPlacement];
  placement[12] = 1.0f, placement[13] = 2.0f, placement[14] = 3.0f;
}

}  // namespace script_test
