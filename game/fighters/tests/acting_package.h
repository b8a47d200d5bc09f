#pragma once
#include <string>

#include "kelprun/types.h"

// A character package that acts: its script thread sets the speeds of the action the fighter
// went into (walk, walk back, the dash of the special move, the jump) and keeps it tracking
// its target; its data block holds an action table of two programs (decisions only: nothing
// here takes them), a button table (cross
// attacks) and a special-move command list (a quarter circle and square dashes). The offsets
// are from the package's data base, its first byte.
namespace fighter_assets {

struct ActingPackage {
  std::string bytes;
  kelprun::u32 action_table = 0, button_table = 0, command_list = 0;
};

// The actions and speeds the package gives.
namespace acting {
constexpr int kStand = 0, kWalk = 1, kWalkBack = 2, kJump = 9, kLanding = 13, kAttack = 40, kDash = 100;
// What its programs leave in the decision ring: cross pressed while standing, circle pressed
// while walking either way.
constexpr int kStandingProgram = 41, kWalkingProgram = 42;
constexpr float kWalkSpeed = 0.05f, kBackSpeed = -0.04f, kDashSpeed = 0.12f;
constexpr float kJumpSpeed = 0.25f, kGravity = -0.025f;
constexpr kelprun::u32 kCommandFrames = 10;
constexpr kelprun::u32 kJumpState = 0x8;  // +532 of the jump: airborne
}  // namespace acting

const ActingPackage& acting_package();

}  // namespace fighter_assets
