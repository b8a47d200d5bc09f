// The engine tests' fixture: one fighter (slot 0) whose model has twelve bones with node
// states, bone i the child of bone i - 1 unless the test links it elsewhere; the set-up data
// that the define calls read, filled by the host; and entries that hand the calls the
// fixture's owner, chains and model.
#include <stdint.h>

#include "core/base/heap.h"
#include "core/base/node_pool.h"
#include "core/platform/platform.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/string.h"
#include "secondary_motion/chain_bones.h"
#include "secondary_motion/chain_engine.h"
#include "secondary_motion/chain_pose_transfer.h"
#include "secondary_motion/chain_release.h"

extern "C" {

enum { kEngineBones = 12 };

GmoBone engine_bone_records[kEngineBones];
GmoBone* engine_bones[kEngineBones];
GmoModel engine_model;
int16_t engine_nodes[1 + kEngineBones];
ModelNode engine_states[kEngineBones];
ModelInstance engine_instance;
FighterObject engine_fighter;
ChainOwner engine_owner;
float engine_params[5];
float engine_angles[12 * 8];
float engine_radii[16];
CapsuleEntry engine_capsules[8];
int32_t engine_node_list[8];
float engine_scale[3];
SdkVec3 engine_tip;

}  // extern "C"

namespace {

alignas(64) uint8_t engine_heap_area[0x8000];

void identity(float* m) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

Chain* chain(uint32_t k) { return &engine_owner.chains[k % kChainsPerFighter]; }

}  // namespace

extern "C" {

// `with_states` bones have node states (the rest none); no scale on node 3.
void engine_setup(uint32_t with_states) {
  HeapInit(&MainHeap, engine_heap_area, sizeof engine_heap_area);
  NodeInit();
  SysVramReset();
  ChainClearAll();
  engine_model = {};
  engine_model.bones = engine_bones;
  engine_model.bone_count = kEngineBones;
  engine_nodes[0] = kEngineBones;
  for (int i = 0; i < kEngineBones; ++i) {
    GmoBone& bone = engine_bone_records[i];
    bone = {};
    bone.parent = i - 1;
    bone.model = &engine_model;
    identity(bone.local);
    identity(bone.world);
    engine_bones[i] = &bone;
    engine_nodes[1 + i] = static_cast<int16_t>(i < static_cast<int>(with_states) ? i : -1);
    ModelNode& state = engine_states[i];
    state = {};
    state.bone = &bone;
    state.local = bone.local;
    state.world = bone.world;
    identity(state.rest);
  }
  // Nodes without a state map to no bone: the node table's entry -1.
  engine_instance = {};
  engine_instance.model = &engine_model;
  engine_instance.nodes = engine_nodes;
  engine_instance.node_states = reinterpret_cast<uint8_t*>(engine_states);
  engine_fighter = {};
  engine_fighter.character = 1;
  engine_fighter.model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&engine_instance));
  engine_owner = {kOwnerRunning, &engine_fighter, ChainBlock[0]};
  memset(engine_params, 0, sizeof engine_params);
  memset(engine_angles, 0, sizeof engine_angles);
  memset(engine_radii, 0, sizeof engine_radii);
  engine_capsules[0] = {-1, -1, -1.0f};
}

void engine_set_parent(uint32_t bone, int32_t parent) { engine_bone_records[bone % kEngineBones].parent = parent; }
// Node 3's scale: the fixture's three floats.
void engine_scale_node3(void) { engine_states[3].scale_pointer = engine_scale; }
uint32_t engine_bone_local(uint32_t bone) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(engine_bone_records[bone % kEngineBones].local));
}
uint32_t engine_bone_world(uint32_t bone) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(engine_bone_records[bone % kEngineBones].world));
}
uint32_t engine_chain(uint32_t k) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(chain(k))); }
// Rebuilds every bone's world matrix from the root, as the model's update does.
void engine_pose(void) {
  for (int i = 0; i < kEngineBones; ++i) ChainBoneWorld(engine_bones[i]);
}

int32_t engine_define(uint32_t k, int32_t n, int32_t first, uint32_t flags, uint32_t by_list) {
  if (by_list) {
    return ChainDefineByNodes(&engine_owner, chain(k), &engine_instance, n, engine_node_list, engine_params,
                              engine_angles, engine_radii, engine_capsules, flags, "engine hair");
  }
  return ChainDefineByIndex(&engine_owner, chain(k), &engine_instance, n, first, engine_params, engine_angles,
                            engine_radii, engine_capsules, flags, "engine hair");
}
int32_t engine_update(uint32_t k, int32_t n) { return ChainUpdate(&engine_owner, chain(k), &engine_instance, n); }
int32_t engine_simulate(uint32_t k, int32_t n) { return ChainSimulate(&engine_owner, chain(k), &engine_instance, n); }
int32_t engine_collide(uint32_t k, uint32_t joint, uint32_t tip) {
  ChainJoint* j = chain(k)->joints != nullptr ? &chain(k)->joints[joint] : nullptr;
  if (tip) return ChainCollideTip(&engine_owner, chain(k), &engine_instance, j, engine_capsules, &engine_tip);
  return ChainCollideBody(&engine_owner, chain(k), &engine_instance, j, engine_capsules);
}

// The fixture owner's set-up release: every chain gives its joints back.
void engine_release_chains(void) {
  for (uint32_t k = 0; k < kChainsPerFighter; ++k) ChainRelease(&engine_owner, chain(k));
}

// which 0: JointPoseReadNode, 1: JointPoseWriteNode, 2: JointPoseFromWorld, on the model.
int32_t engine_pose_call(uint32_t which, uint32_t pose, int32_t node) {
  auto* p = reinterpret_cast<JointPose*>(static_cast<uintptr_t>(pose));
  if (which == 0) return JointPoseReadNode(&engine_instance, p, node);
  if (which == 1) return JointPoseWriteNode(&engine_instance, p, node);
  return JointPoseFromWorld(&engine_instance, p, node);
}

}  // extern "C"
