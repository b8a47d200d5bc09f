// The set-up tests' fixture: up to four fighters (slots 0-3) sharing one model of 160 bones,
// node n on bone n, in runs of ten under bone 0; each fighter has an owner on its
// slot's chains that the host drives through the character's own set-up handler.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "core/base/node_pool.h"
#include "core/platform/platform.h"
#include "core/spine/pause.h"
#include "fighters/chr_action.h"
#include "fighters/chr_slots.h"
#include "secondary_motion/joint_driver.h"
#include "render3d/model/model_instance.h"
#include "render3d/model/model_node.h"
#include "sdk/string.h"
#include "secondary_motion/chain_owner.h"
#include "secondary_motion/chain_setup.h"

extern "C" {

enum { kSetupBones = 160, kSetupFighters = 4 };

GmoBone setup_bone_records[kSetupBones];
GmoBone* setup_bones[kSetupBones];
GmoModel setup_model;
int16_t setup_nodes[1 + kSetupBones];
ModelNode setup_states[kSetupBones];
ModelInstance setup_instance;
FighterObject setup_fighters[kSetupFighters];
ChainOwner setup_owners[kSetupFighters];

}  // extern "C"

namespace {

alignas(64) uint8_t setup_heap_area[0x8000];
alignas(64) uint8_t setup_sys_area[0x20000];  // the angle tables, built once
bool setup_tables_built;

void identity(float* m) {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

}  // namespace

extern "C" {

// Empty pools, chains and counters, the model, no battle flags and no pause.
void setup_reset(void) {
  if (!setup_tables_built) {
    HeapInit(&SysHeap, setup_sys_area, sizeof setup_sys_area);
    MathInitTables();
    setup_tables_built = true;
  }
  HeapInit(&MainHeap, setup_heap_area, sizeof setup_heap_area);
  NodeInit();
  SysVramReset();
  ChainClearAll();
  memset(ChainSettleCounters, 0, sizeof ChainSettleCounters);
  GameBattle.battle_flags = 0;
  GamePause.value = 0;
  setup_model = {};
  setup_model.bones = setup_bones;
  setup_model.bone_count = kSetupBones;
  setup_nodes[0] = kSetupBones;
  for (int i = 0; i < kSetupBones; ++i) {
    GmoBone& bone = setup_bone_records[i];
    bone = {};
    bone.parent = i % 10 != 0 ? i - 1 : (i > 0 ? 0 : -1);  // chains of ten under bone 0
    bone.model = &setup_model;
    identity(bone.local);
    identity(bone.world);
    bone.local[12] = 0.01f * static_cast<float>(i);  // a translation of its own per bone
    setup_bones[i] = &bone;
    setup_nodes[1 + i] = static_cast<int16_t>(i);
    ModelNode& state = setup_states[i];
    state = {};
    state.bone = &bone;
    state.local = bone.local;
    state.world = bone.world;
    identity(state.rest);
  }
  setup_instance = {};
  setup_instance.model = &setup_model;
  setup_instance.nodes = setup_nodes;
  setup_instance.node_states = reinterpret_cast<uint8_t*>(setup_states);
  for (int k = 0; k < kSetupFighters; ++k) {
    setup_fighters[k] = {};
    setup_fighters[k].slot = k;
    setup_fighters[k].model = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&setup_instance));
    setup_owners[k] = {kOwnerCreated, &setup_fighters[k], ChainBlock[k]};
  }
}

// Fighter k plays `character` in `costume`; its owner starts over in state 0.
void setup_fighter(uint32_t k, int32_t character, int32_t costume) {
  FighterObject& f = setup_fighters[k % kSetupFighters];
  f.character = character;
  f.costume = costume;
  setup_owners[k % kSetupFighters].state = kOwnerCreated;
}

// One call of fighter k's set-up handler with `message`; its answer.
int32_t setup_step(uint32_t k, int32_t message) {
  ChainOwner& owner = setup_owners[k % kSetupFighters];
  const ChainSetupHandler handler = ChainSetupTable[owner.fighter->character];
  return handler != nullptr ? handler(&owner, message) : -1;
}

// Turns fighter k's defined chains on, as the battle does once they are set up.
void setup_on(uint32_t k) { ChainAllOn(&setup_fighters[k % kSetupFighters]); }
void setup_battle(uint32_t flags) { GameBattle.battle_flags = flags; }
// Fighter k's motion-definition flags, which pick its motion class with its action.
void setup_motion(uint32_t k, uint32_t flags) { ChrActionTable[setup_fighters[k % kSetupFighters].slot] = {flags, 0}; }
// Fighter k alone in the object slots, near the camera, the extra-joint driver started.
void setup_driver(uint32_t k) {
  memset(ChrSlotTable(), 0, sizeof(ObjectSlot) * kObjectSlots);
  ChrSlotTable()[0] = {1, {0, 0, 0}, &setup_fighters[k % kSetupFighters]};
  JointDriverSetRange(&setup_instance, 0, 1000.0f);
  JointDriverSetRange(&setup_instance, 1, 2000.0f);
  JointDriverInit();
  JointDriverStep();
}
// One pass of the extra-joint driver.
void setup_driver_step(void) { JointDriverStep(); }
// Where bone i keeps its local matrix.
uint32_t setup_bone_local(uint32_t i) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(setup_bone_records[i % kSetupBones].local));
}
void setup_pause(int32_t value) { GamePause.value = static_cast<int16_t>(value); }
uint32_t setup_vram_blocks(void) { return SysVramLiveBlocks(); }

}  // extern "C"
