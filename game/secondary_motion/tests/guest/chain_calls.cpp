// Guest entry points that the chain tests call one at a time: the chain geometry over the
// game's angle tables. Matrices and poses travel through guest memory.
#include <stdint.h>

#include "battle/battle_state.h"
#include "core/base/heap.h"
#include "core/base/math_tables.h"
#include "fighters/chr_action.h"
#include "guest_test.h"
#include "secondary_motion/chain_geometry.h"
#include "secondary_motion/chain_rules.h"

namespace {

alignas(64) uint8_t sys_area[0x20000];

}  // namespace

extern "C" {

// The angle tables live in the system heap.
void chain_setup(void) {
  HeapInit(&SysHeap, sys_area, sizeof sys_area);
  MathInitTables();
}

// Where the pose record keeps its fields, for the host's copies.
uint32_t chain_pose_offset(uint32_t field) {
  const uint32_t offsets[] = {__builtin_offsetof(JointPose, matrix), __builtin_offsetof(JointPose, position),
                              __builtin_offsetof(JointPose, scale), __builtin_offsetof(JointPose, angles),
                              __builtin_offsetof(JointPose, order), sizeof(JointPose)};
  return field < 6 ? offsets[field] : 0;
}

// The words the motion player keeps for a fighter slot, and the battle's flag word.
void chain_set_action_words(uint32_t slot, uint32_t motion_flags, int32_t sub_state) {
  ChrActionTable[slot % kChrSlots] = {motion_flags, sub_state};
}
void chain_set_battle_flags(uint32_t flags) { GameBattle.battle_flags = flags; }

void test_main(void) {
  const void* const entries[] = {
      reinterpret_cast<const void*>(chain_setup),       reinterpret_cast<const void*>(chain_pose_offset),
      reinterpret_cast<const void*>(MtxOrthonormalize), reinterpret_cast<const void*>(MtxToEuler),
      reinterpret_cast<const void*>(JointPoseRelative), reinterpret_cast<const void*>(JointPoseCompose),
      reinterpret_cast<const void*>(chain_set_action_words), reinterpret_cast<const void*>(chain_set_battle_flags),
      reinterpret_cast<const void*>(ChainMotionClass), reinterpret_cast<const void*>(ChainTransitionRule)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
