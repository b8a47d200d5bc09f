// The system tests' side of the guest: the extra-joint tables' test rows (characters 1 and
// 2, costume 0, list joints 4, 5 and 6; the handler turns joint 5 and marks it, and logs
// which handler ran; costume 1 has no alternative), and entries that hand the fixture's fighter and model to the look-at,
// bone-follow and driver calls whose float arguments the host cannot pass in registers.
#include <stdint.h>

#include "core/base/heap.h"
#include "core/base/sys_work.h"
#include "fighters/chr_slots.h"
#include "render3d/model/model_instance.h"
#include "secondary_motion/bone_follow.h"
#include "secondary_motion/joint_driver.h"
#include "secondary_motion/look_at.h"

extern "C" {
extern ModelInstance engine_instance;
extern FighterObject engine_fighter;

uint32_t driver_calls[8];  // 1: the normal handler, 2: the alternative, per run
uint32_t driver_call_count;
}

namespace {

void log_call(uint32_t which) {
  if (driver_call_count < 8) driver_calls[driver_call_count++] = which;
}

void turn_joint5(JointPose* scratch, uint32_t which) {
  log_call(which);
  if (scratch[5].state == 0) return;
  scratch[5].angles.x += 10.0f;
  scratch[5].position.x += 1.0f;  // scratch units are tenths
  scratch[5].state += 1;
}

void normal_handler(JointPose* scratch) { turn_joint5(scratch, 1); }
void alternative_handler(JointPose* scratch) { turn_joint5(scratch, 2); }

const int32_t kJoints[] = {4, 5, 6, -1};

}  // namespace

const ChainParamEntry ChainParamTable[kDriverCharacters][kDriverCostumes] = {
    {},
    {{0x70, normal_handler, alternative_handler}},
    {{0x70, normal_handler, alternative_handler}, {0x70, normal_handler, nullptr}}};
const int32_t* const ChainJointListTable[kDriverCharacters][kDriverCostumes] = {
    {}, {kJoints}, {kJoints, kJoints}};

extern "C" {

LookAtCtl* system_lookat_create(int32_t k, int32_t axis, int32_t node_a, int32_t node_b, int32_t frames,
                                uint32_t gain_bits) {
  float gain;
  __builtin_memcpy(&gain, &gain_bits, sizeof gain);
  return LookAtCtlCreate(&engine_fighter, k, axis, node_a, node_b, 7, frames, gain);
}

void system_driver_range(uint32_t near_bits, uint32_t far_bits) {
  float near_distance, far_distance;
  __builtin_memcpy(&near_distance, &near_bits, sizeof near_distance);
  __builtin_memcpy(&far_distance, &far_bits, sizeof far_distance);
  JointDriverSetRange(&engine_instance, 0, near_distance);
  JointDriverSetRange(&engine_instance, 1, far_distance);
}

// The fixture's fighter in object slot 0 and the frame counter.
void system_enter_fighter(uint32_t frame) {
  ChrSlotTable()[0] = {1, {0, 0, 0}, &engine_fighter};
  GameSysWork.frame_counter = frame;
  driver_call_count = 0;
}

uint32_t system_heap_blocks(void) { return HeapUsedBlocks(&MainHeap); }

}  // extern "C"
