// Guest entry points that the chain tests call one at a time: the chain geometry over the
// game's angle tables. Matrices and poses travel through guest memory.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "fighters/chr_action.h"
#include "guest_test.h"
#include "secondary_motion/chain_engine.h"
#include "battle/battle_activity.h"
#include "secondary_motion/bone_follow.h"
#include "secondary_motion/chain_geometry.h"
#include "secondary_motion/chain_system.h"
#include "secondary_motion/joint_driver.h"
#include "secondary_motion/look_at.h"
#include "core/platform/platform.h"
#include "secondary_motion/chain_owner.h"
#include "secondary_motion/chain_record_list.h"
#include "secondary_motion/chain_release.h"
#include "secondary_motion/chain_rules.h"

extern "C" {
// Hands the host the addresses of the functions that the chain tests call. test_main runs none of
// them: it writes each address to the result in a fixed order, and a test then calls the entries
// one at a time. The functions defined here fill gaps between the host and the game code, such as
// building the angle tables, reporting the layout of a pose record and writing words that the
// rules read. chain_setup has to run before an entry that uses the angle tables.
void owner_setup(void);
uint32_t owner_nodes_in_use(void);
void engine_setup(uint32_t with_states);
void engine_set_parent(uint32_t bone, int32_t parent);
void engine_scale_node3(void);
uint32_t engine_bone_local(uint32_t bone);
uint32_t engine_bone_world(uint32_t bone);
uint32_t engine_chain(uint32_t k);
void engine_pose(void);
int32_t engine_define(uint32_t k, int32_t n, int32_t first, uint32_t flags, uint32_t by_list);
int32_t engine_update(uint32_t k, int32_t n);
int32_t engine_simulate(uint32_t k, int32_t n);
int32_t engine_collide(uint32_t k, uint32_t joint, uint32_t tip);
int32_t engine_pose_call(uint32_t which, uint32_t pose, int32_t node);
// Arguments reach the guest as 32-bit words, so the gain comes as the bits of a float: 0.5 arrives
// as 0x3F000000. The returned pointer is the controller's address, which the host uses as a base
// to read its fields.
void* system_lookat_create(int32_t k, int32_t axis, int32_t node_a, int32_t node_b, int32_t frames,
                           uint32_t gain_bits);
// Both limits are float bits as well: 10.0 is 0x41200000 and 20.0 is 0x41A00000. Passing the plain
// integers 10 and 20 would give limits very close to 0.
void system_driver_range(uint32_t near_bits, uint32_t far_bits);
void system_enter_fighter(uint32_t frame);
uint32_t system_heap_blocks(void);
void engine_release_chains(void);
}

extern "C" {
// The main heap's blocks in use.
uint32_t heap_used_blocks(void) { return HeapUsedBlocks(&MainHeap); }
// Stops the module when the main heap's blocks do not chain up.
void chain_heap_check(void) { HeapCheck(&MainHeap); }
}

namespace {

// Backing store for the system heap, 128 KiB. It is static because the tables placed in it have to
// outlast the call that builds them.
alignas(64) uint8_t sys_area[0x20000];

}  // namespace

extern "C" {

// The angle tables live in the system heap.
void chain_setup(void) {
  // The heap comes first, since building the tables needs a place to put them.
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
}

// Where the pose record keeps its fields, for the host's copies.
uint32_t chain_pose_offset(uint32_t field) {
  // The first seven entries follow the order of PoseField on the host, so the two have to change
  // together. Index 5 is the odd one: it gives the size of the whole record and not an offset.
  // World comes after it at 6, and indexes 7 and 8 have no name in that enum.
  const uint32_t offsets[] = {__builtin_offsetof(JointPose, matrix), __builtin_offsetof(JointPose, position),
                              __builtin_offsetof(JointPose, scale), __builtin_offsetof(JointPose, angles),
                              __builtin_offsetof(JointPose, order), sizeof(JointPose),
                              __builtin_offsetof(JointPose, world), __builtin_offsetof(JointPose, boneLocal),
                              __builtin_offsetof(JointPose, state)};
  // The 9 is the number of entries above and has to grow with them. An unknown index gives 0,
  // which is also what a field at the start of the record would give, so a caller cannot tell the
  // two apart.
  return field < 9 ? offsets[field] : 0;
}

// The words the motion player keeps for a fighter slot, and the battle's flag word.
void chain_set_action_words(uint32_t slot, uint32_t motion_flags, int32_t sub_state) {
  // Both words of the slot are replaced together. The remainder wraps a large slot number round,
  // so kObjectSlots itself writes entry 0 and does not run past the last slot.
  ChrActionTable[slot % kObjectSlots] = {motion_flags, sub_state};
}
// Stores the whole word. A flag from an earlier call that is not passed again is gone, so a test
// has to give all the flags it wants at once.
void chain_set_battle_flags(uint32_t flags) { GameBattle.battle_flags = flags; }

void test_main(void) {
  // The result carries addresses without names, so an entry is known only by its position here.
  // Inserting or moving one shifts all that follow, and the reader of the result has to use the
  // same order.
  const void* const entries[] = {
      reinterpret_cast<const void*>(chain_setup),       reinterpret_cast<const void*>(chain_pose_offset),
      reinterpret_cast<const void*>(MtxOrthonormalize), reinterpret_cast<const void*>(MtxToEuler),
      reinterpret_cast<const void*>(JointPoseRelative), reinterpret_cast<const void*>(JointPoseCompose),
      reinterpret_cast<const void*>(chain_set_action_words), reinterpret_cast<const void*>(chain_set_battle_flags),
      reinterpret_cast<const void*>(ChainMotionClass), reinterpret_cast<const void*>(ChainTransitionRule),
      reinterpret_cast<const void*>(owner_setup), reinterpret_cast<const void*>(owner_nodes_in_use),
      reinterpret_cast<const void*>(SysVramLiveBlocks), reinterpret_cast<const void*>(ChainOwnerCreate),
      reinterpret_cast<const void*>(ChainOwnerDestroy), reinterpret_cast<const void*>(ChainOwnerReleaseAll),
      reinterpret_cast<const void*>(ChainOwnersStep), reinterpret_cast<const void*>(ChainCallSetup),
      reinterpret_cast<const void*>(ChainOwnerRefresh), reinterpret_cast<const void*>(ChainAllOff),
      reinterpret_cast<const void*>(ChainAllOn), reinterpret_cast<const void*>(ChainOff),
      reinterpret_cast<const void*>(ChainOn),           reinterpret_cast<const void*>(heap_used_blocks),
      reinterpret_cast<const void*>(ChainRecordListBuild), reinterpret_cast<const void*>(ChainRecordListFree),
      reinterpret_cast<const void*>(ChainRecordListClear), reinterpret_cast<const void*>(ChainRelease),
      reinterpret_cast<const void*>(engine_setup),       reinterpret_cast<const void*>(engine_set_parent),
      reinterpret_cast<const void*>(engine_scale_node3), reinterpret_cast<const void*>(engine_bone_local),
      reinterpret_cast<const void*>(engine_bone_world),  reinterpret_cast<const void*>(engine_chain),
      reinterpret_cast<const void*>(engine_pose),        reinterpret_cast<const void*>(engine_define),
      reinterpret_cast<const void*>(engine_update),      reinterpret_cast<const void*>(engine_simulate),
      reinterpret_cast<const void*>(engine_collide),     reinterpret_cast<const void*>(ChainFollowAnim),
      reinterpret_cast<const void*>(engine_pose_call),   reinterpret_cast<const void*>(system_lookat_create),
      reinterpret_cast<const void*>(system_driver_range), reinterpret_cast<const void*>(system_enter_fighter),
      reinterpret_cast<const void*>(system_heap_blocks), reinterpret_cast<const void*>(LookAtCtlSetOrder),
      reinterpret_cast<const void*>(LookAtCtlFreeNodes), reinterpret_cast<const void*>(LookAtCtlRelease),
      reinterpret_cast<const void*>(LookAtCtlDestroy),   reinterpret_cast<const void*>(LookAtCtlReleaseAll),
      reinterpret_cast<const void*>(LookAtCtlClearAll),  reinterpret_cast<const void*>(LookAtCtlForget),
      reinterpret_cast<const void*>(BoneFollowCreate),   reinterpret_cast<const void*>(BoneFollowUpdate),
      reinterpret_cast<const void*>(BoneFollowDestroy),  reinterpret_cast<const void*>(JointDriverInit),
      reinterpret_cast<const void*>(JointDriverStep),    reinterpret_cast<const void*>(JointDriverTerm),
      reinterpret_cast<const void*>(JointDriverDisable), reinterpret_cast<const void*>(JointDriverEnable),
      reinterpret_cast<const void*>(JointDriverNodeAnimate), reinterpret_cast<const void*>(JointDriverNodeHold),
      reinterpret_cast<const void*>(JointDriverLevel),   reinterpret_cast<const void*>(ChainSystemInit),
      reinterpret_cast<const void*>(ChainSystemTerm),    reinterpret_cast<const void*>(ChainUpdateAll),
      reinterpret_cast<const void*>(BtlIsActive),        reinterpret_cast<const void*>(chain_heap_check),
      reinterpret_cast<const void*>(engine_release_chains)};
  // Goes through uintptr_t because a pointer cannot be cast straight to a narrower integer. The
  // result takes one word per entry, so the addresses have to fit in 32 bits.
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
