#pragma once
#include <array>

// The demo fighters' skeleton: the game's standard fighter nodes 0-21 in node order, each
// bone named as the model loader numbers it, placed where its joint stands (facing +z, the
// feet on the ground at the origin, the arms hanging). The motion player's fighter set-up
// expects exactly these: the root moving the whole figure, the left limbs 8-11 and 16-18
// mirroring the right ones 12-15 and 19-21.
namespace talvok::demo {

enum FighterNode : int {
  kRoot, kRootX, kRootZ, kHip, kWaist, kBreast, kNeck, kHead,
  kLeftCollar, kLeftUpperArm, kLeftForearm, kLeftHand,
  kRightCollar, kRightUpperArm, kRightForearm, kRightHand,
  kLeftThigh, kLeftShin, kLeftFoot, kRightThigh, kRightShin, kRightFoot,
  kFighterNodes,
};

struct Joint {
  const char* name;
  int parent;  // -1: none
  float x, y, z;
};

// The fighter's left is +x (it faces +z).
inline constexpr std::array<Joint, kFighterNodes> kFighterJoints = {{
    {"Y", -1, 0, 0, 0},
    {"X", kRoot, 0, 0, 0},
    {"Z", kRootX, 0, 0, 0},
    {"hip", kRootZ, 0, 0.92f, 0},
    {"waist", kHip, 0, 1.04f, 0},
    {"breast", kWaist, 0, 1.2f, 0},
    {"neck", kBreast, 0, 1.42f, 0},
    {"head", kNeck, 0, 1.48f, 0},
    {"L_collar", kBreast, 0.1f, 1.36f, 0},
    {"L_harm", kLeftCollar, 0.31f, 1.34f, 0},
    {"L_larm", kLeftUpperArm, 0.31f, 1.04f, 0},
    {"L_hand", kLeftForearm, 0.31f, 0.78f, 0},
    {"R_collar", kBreast, -0.1f, 1.36f, 0},
    {"R_harm", kRightCollar, -0.31f, 1.34f, 0},
    {"R_larm", kRightUpperArm, -0.31f, 1.04f, 0},
    {"R_hand", kRightForearm, -0.31f, 0.78f, 0},
    {"L_hleg", kHip, 0.12f, 0.9f, 0},
    {"L_lleg", kLeftThigh, 0.12f, 0.5f, 0},
    {"L_foot", kLeftShin, 0.12f, 0.1f, 0},
    {"R_hleg", kHip, -0.12f, 0.9f, 0},
    {"R_lleg", kRightThigh, -0.12f, 0.5f, 0},
    {"R_foot", kRightShin, -0.12f, 0.1f, 0},
}};

}  // namespace talvok::demo
