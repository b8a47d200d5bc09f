#pragma once
#include "chain_guest.h"
#include "chain_maths.h"

// Words several chain tests share: a fighter object's fields, and the pose record the pose
// entries read and write, with a double matrix rounded to the guest's floats.
namespace chain_test {

constexpr u32 kFighterBytes = 11712;
constexpr u32 kSlot = 0, kCharacter = 16, kAction = 1512, kChainOwnerWord = 356;

constexpr u32 kPose = GuestCall::kInput + 0x400;
enum PoseField : u32 { kPoseMatrix, kPosePosition, kPoseScale, kPoseAngles, kPoseOrder, kPoseBytes, kPoseWorld };

inline Mat4 to_float(const Mat4d& m) {
  Mat4 out;
  for (int i = 0; i < 16; ++i) out[i] = static_cast<float>(m[i]);
  return out;
}

}  // namespace chain_test
