// The owner tests' set-up table and fixture: a handler for every character that has one,
// logging each call; two fighters whose model has three nodes with states. A handler in
// state 0 defines chain 0 (two joints, on nodes 0 and 2) and chain 3 (undefined but with
// a joint array) and goes to state 1; in state 240 it frees the joint arrays.
#include <stdint.h>

#include "core/base/heap.h"
#include "core/base/node_pool.h"
#include "core/platform/platform.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "secondary_motion/chain_owner.h"
#include "secondary_motion/chain_release.h"

extern "C" {

struct OwnerCall {
  ChainOwner* owner;
  int32_t state;
  int32_t character;
};

OwnerCall owner_log[64];
uint32_t owner_log_count;

GmoBone fixture_bone_records[3];
GmoBone* fixture_bones[3];
GmoModel fixture_model;
int16_t fixture_nodes[4] = {3, 0, 1, 2};
ModelNode fixture_states[3];
ModelInstance fixture_instances[2];
FighterObject fixture_fighters[2];

}  // extern "C"

namespace {

alignas(64) uint8_t main_area[0x10000];

ChainJoint* joints(int32_t count, int32_t first_node) {
  auto* out = static_cast<ChainJoint*>(SysVramAlloc(count * sizeof(ChainJoint)));
  for (int32_t j = 0; j < count; ++j) {
    out[j] = {};
    out[j].node = first_node + 2 * j;
    out[j].velocity = {1.0f, 2.0f, 3.0f};
  }
  return out;
}

int32_t logging_handler(ChainOwner* owner, int32_t) {
  if (owner_log_count < 64) owner_log[owner_log_count++] = {owner, owner->state, owner->fighter->character};
  if (owner->state == kOwnerCreated) {
    owner->chains[0] = {};
    owner->chains[0].flags = kChainDefined | kChainActive;
    owner->chains[0].jointCount = 2;
    owner->chains[0].joints = joints(2, 0);
    owner->chains[3] = {};
    owner->chains[3].jointCount = 1;
    owner->chains[3].joints = joints(1, 1);
    owner->state = kOwnerRunning;
  } else if (owner->state == kOwnerRelease) {
    ChainRelease(owner, &owner->chains[0]);
    ChainRelease(owner, &owner->chains[3]);
  }
  return owner->state;
}

constexpr ChainSetupHandler H = logging_handler;

}  // namespace

// Characters 0, 3, 19, 31, 43, 45, 46, 53, 55, 57, 70, 75, 79, 81-83 and 87-91 have none.
ChainSetupHandler const ChainSetupTable[kChainCharacters] = {
    nullptr, H, H, nullptr, H, H, H, H, H, H,                    // 0-9
    H, H, H, H, H, H, H, H, H, nullptr,                          // 10-19
    H, H, H, H, H, H, H, H, H, H,                                // 20-29
    H, nullptr, H, H, H, H, H, H, H, H,                          // 30-39
    H, H, H, nullptr, H, nullptr, nullptr, H, H, H,              // 40-49
    H, H, H, nullptr, H, nullptr, H, nullptr, H, H,              // 50-59
    H, H, H, H, H, H, H, H, H, H,                                // 60-69
    nullptr, H, H, H, H, nullptr, H, H, H, nullptr,              // 70-79
    H, nullptr, nullptr, nullptr, H, H, H, nullptr, nullptr, nullptr,  // 80-89
    nullptr, nullptr};                                           // 90-91

extern "C" {

// Empty pools and lists, the model and the two fighters (slots 2 and 5, character 1).
void owner_setup(void) {
  HeapInit(&MainHeap, main_area, sizeof main_area);
  NodeInit();
  SysVramReset();
  ChainClearAll();
  owner_log_count = 0;
  for (int i = 0; i < 3; ++i) {
    fixture_bones[i] = &fixture_bone_records[i];
    fixture_states[i] = {};
  }
  fixture_model.bones = fixture_bones;
  fixture_model.bone_count = 3;
  for (int f = 0; f < 2; ++f) {
    fixture_instances[f] = {};
    fixture_instances[f].model = &fixture_model;
    fixture_instances[f].nodes = fixture_nodes;
    fixture_instances[f].node_states = reinterpret_cast<uint8_t*>(fixture_states);
    fixture_fighters[f] = {};
    fixture_fighters[f].slot = f == 0 ? 2 : 5;
    fixture_fighters[f].character = 1;
    fixture_fighters[f].model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&fixture_instances[f]));
  }
}

uint32_t owner_nodes_in_use(void) {
  uint32_t count = 0;
  for (const Node& node : NodePool) count += node.in_use != 0;
  return count;
}

}  // extern "C"
