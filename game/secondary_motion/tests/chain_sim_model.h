#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "chain_maths.h"

// A double-precision model of one chain's simulation over twelve bones (bone b's parent is
// parent[b], or none), with the game's angle tables rebuilt in double: the model that the
// recompiled simulation is held against.
namespace chain_test {

using Vec3d = std::array<double, 3>;

struct SimJoint {
  int node = 0;
  uint32_t flags = 0;
  Vec3d last{}, velocity{};
  Vec3d rest{}, max{}, min{}, weights{};
  Mat4d bind{};
};

struct SimModel {
  std::array<Mat4d, 12> local{}, world{}, rest{};
  std::array<int, 12> parent{};
  std::array<int, 12> order{};
  Vec3d scale{1, 1, 1};
  std::array<double, 5> params{};
  uint32_t chain_flags = 0;
  std::vector<SimJoint> joints;
  // The displacements that came within 10 % of the inertia's thresholds.
  int near_threshold = 0;

  SimModel();
  void rebuild(int bone);
  void pose_all();
  // As the define: joints on nodes first, first + 1, ...; their bind and last positions.
  void define(int first, int n);
  void simulate();
};

// The three angles (16-bit units, about X, Y, Z) of a rotation for an order, as the game's
// tables give them.
std::array<int32_t, 3> table_euler(const Mat4d& m, int order);

}  // namespace chain_test
