/*
 * Fills a small model in storage the caller owns. Pointers to the bones, node list and state block
 * lead back into the same struct, so a built model must stay where it is. The build comes first,
 * since it clears everything, and use_node_states then attaches or detaches the state block.
 */
#include "three_node_model.h"

#include "render3d/model/model_node.h"
#include "sdk/string.h"
#include "sdk/vector.h"

namespace script_test {

void build_three_node_model(ThreeNodeModel& model) {
  memset(&model, 0, sizeof model);
  const float quarter[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
  for (int b = 0; b < 3; ++b) {
    sdk_mat4_identity(reinterpret_cast<SdkMat4*>(model.bones[b].world));
    sdk_mat4_identity(reinterpret_cast<SdkMat4*>(model.bones[b].local));
    model.bone_list[b] = &model.bones[b];
  }
  memcpy(model.bones[1].world, quarter, sizeof quarter);
  model.bones[2].world[14] = 5.0f;
  model.bones[1].local[12] = 7.0f;
  model.gmo.bones = model.bone_list;
  model.gmo.bone_count = 3;
  // The count comes first and the bone indices follow, hence four entries for three nodes.
  model.nodes[0] = 3;
  for (int n = 0; n < 3; ++n) model.nodes[1 + n] = static_cast<int16_t>(n);
  model.instance.model = &model.gmo;
  model.instance.nodes = model.nodes;
}

void use_node_states(ThreeNodeModel& model, bool on) {
  memset(model.states, 0, sizeof model.states);
  for (int n = 0; n < 3; ++n) reinterpret_cast<ModelNode*>(model.states + n * kMdlNodeStateBytes)->world = model.bones[n].world;
  model.instance.node_states = on ? model.states : nullptr;
}

}  // namespace script_test
