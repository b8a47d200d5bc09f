/*
 * Links bones, node table and node states into one model instance inside the caller's struct,
 * which must not be copied or moved afterwards because it points into itself.
 */
#include "body_model.h"

#include "sdk/string.h"
#include "sdk/vector.h"

namespace script_test {

void build_body(BodyModel& body) {
  memset(&body, 0, sizeof body);
  // Entry 0 holds the count, so node n's bone index sits at 1 + n: node 21 uses entry 22, the
  // last.
  body.nodes[0] = kBodyNodes;
  for (int n = 0; n < kBodyNodes; ++n) {
    SdkMat4* m = reinterpret_cast<SdkMat4*>(body.bones[n].world);
    sdk_mat4_identity(m);
    m->rows[3] = {100, 100, 100, 1};
    sdk_mat4_identity(reinterpret_cast<SdkMat4*>(body.bones[n].local));
    body.bone_list[n] = &body.bones[n];
    body.nodes[1 + n] = static_cast<int16_t>(n);
    // Shares the bone's matrix by pointer, so a later place_node shows through the node state too.
    reinterpret_cast<ModelNode*>(body.states + n * kMdlNodeStateBytes)->world = body.bones[n].world;
  }
  body.gmo.bones = body.bone_list;
  body.gmo.bone_count = kBodyNodes;
  body.instance.model = &body.gmo;
  body.instance.nodes = body.nodes;
  body.instance.node_states = body.states;
}

void place_node(BodyModel& body, int node, float x, float y, float z) {
  reinterpret_cast<SdkMat4*>(body.bones[node].world)->rows[3] = {x, y, z, 1};
}

}  // namespace script_test
