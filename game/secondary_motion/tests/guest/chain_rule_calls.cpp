// Guest entry points for the extra-joint rules and the chain set-ups over the game's own
// tables: a scratch of 256 poses that the host fills, a rule run by number, a small debug
// console that collects the lines a rule prints, and the set-up fixture's entries.
#include <stdint.h>

#include "core/base/debug_console.h"
#include "guest_test.h"
#include "secondary_motion/chain_param_rules.h"
#include "secondary_motion/joint_driver.h"

extern "C" {

JointPose rule_scratch[256];
DbgLine rule_console[8];

// Where the pose record keeps state, position and angles, and its size.
uint32_t rule_pose_offset(uint32_t field) {
  const uint32_t offsets[] = {__builtin_offsetof(JointPose, state), __builtin_offsetof(JointPose, position),
                              __builtin_offsetof(JointPose, angles), sizeof(JointPose)};
  return field < 4 ? offsets[field] : 0;
}

// Runs rule `index` + 1 on the scratch with an empty console.
void rule_run(uint32_t index) {
  GameConsole = {};
  GameConsole.lines = GameConsole.cursor = rule_console;
  GameConsole.capacity = 8;
  GameConsole.advance = GameConsole.line_height = 8;
  if (index < kChainRules) ChainRuleHandlers[index](rule_scratch);
}

void setup_reset(void);
void setup_fighter(uint32_t k, int32_t character, int32_t costume);
int32_t setup_step(uint32_t k, int32_t message);
void setup_battle(uint32_t flags);
void setup_on(uint32_t k);
void setup_motion(uint32_t k, uint32_t flags);
void setup_driver(uint32_t k);
void setup_driver_step(void);
uint32_t setup_bone_local(uint32_t i);
void setup_pause(int32_t value);
uint32_t setup_vram_blocks(void);
void setup_collide_clear(void);

void test_main(void) {
  const void* const entries[] = {reinterpret_cast<const void*>(rule_pose_offset),
                                 reinterpret_cast<const void*>(rule_run),
                                 ChainParamTable,
                                 ChainJointListTable,
                                 reinterpret_cast<const void*>(setup_reset),
                                 reinterpret_cast<const void*>(setup_fighter),
                                 reinterpret_cast<const void*>(setup_step),
                                 reinterpret_cast<const void*>(setup_battle),
                                 reinterpret_cast<const void*>(setup_on),
                                 reinterpret_cast<const void*>(setup_motion),
                                 reinterpret_cast<const void*>(setup_driver),
                                 reinterpret_cast<const void*>(setup_driver_step),
                                 reinterpret_cast<const void*>(setup_bone_local),
                                 reinterpret_cast<const void*>(setup_pause),
                                 reinterpret_cast<const void*>(setup_vram_blocks),
                                 reinterpret_cast<const void*>(setup_collide_clear)};
  for (const void* entry : entries) result_put(static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
}

}
