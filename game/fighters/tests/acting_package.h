#pragma once
#include <string>

#include "kelprun/types.h"

// A character package that acts: its script thread sets the speeds of the action the fighter
// went into (walk, walk back, the dash of the special move, the jump) and keeps it tracking
// its target; its data block holds an action table of three programs, a button table (cross
// and square attack) and a special-move command list (a quarter circle and square dashes). The offsets
// are from the package's data base, its first byte.
namespace fighter_assets {

struct ActingPackage {
  std::string bytes;
  kelprun::u32 action_table = 0, button_table = 0, command_list = 0;
};

// The actions and speeds the package gives.
namespace acting {
constexpr int kStand = 0, kWalk = 1, kWalkBack = 2, kJump = 9, kLanding = 13, kAttack = 40, kDash = 100;
// Square's attack: in the attack state (+532 0x2000) with its attack set open, so that the
// chain takes its program's decision, the follow-up.
constexpr int kHeavyAttack = 44, kFollowUp = 45;
// What its programs leave in the decision ring: cross pressed while standing, circle pressed
// while walking either way, the follow-up in the square's attack whatever is pressed.
constexpr int kStandingProgram = 41, kWalkingProgram = 42;
constexpr float kWalkSpeed = 0.05f, kBackSpeed = -0.04f, kDashSpeed = 0.12f;
constexpr float kJumpSpeed = 0.25f, kGravity = -0.025f;
constexpr kelprun::u32 kCommandFrames = 10;
constexpr kelprun::u32 kJumpState = 0x8, kAttackState = 0x2000;  // +532: airborne, attacking
}  // namespace acting

const ActingPackage& acting_package();

}  // namespace fighter_assets
