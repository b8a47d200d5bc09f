#pragma once
#include <array>
#include <cstdint>

// A double-precision model of the guest's rotations over its sine table, for the chain tests.
namespace chain_test {

using Mat4d = std::array<double, 16>;

// The sine table's entry of a 16-bit angle (index ((angle & 0xFFFF) + 2) >> 2, wrapped).
double table_sine(int32_t angle);
double table_cosine(int32_t angle);
Mat4d identity();
// a x b, rows times columns.
Mat4d multiply(const Mat4d& a, const Mat4d& b);
// The rotation about axis 0-2 as the game writes it (rows {1,0,0}, {0,c,s}, {0,-s,c} for X).
Mat4d rotation(int axis, int32_t angle);
// identity rotated by units[axis] in the order's sequence, each rotation applied on the left.
Mat4d rotations(int order, const std::array<int32_t, 3>& units);

}  // namespace chain_test
