/*
 * Computes the expected rotation matrices in doubles: rotations multiplies single-axis matrices in
 * the order's sequence, each built from the rounded entries of a modelled sine table.
 */
#include "chain_maths.h"

#include <cmath>

namespace chain_test {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSequences[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};

}  // namespace

double table_sine(int32_t angle) {
  // Adding 2 rounds to the nearest of 16384 entries, and the mask wraps the top: 65534 gives
  // 16384, then 0.
  const int index = ((angle & 0xFFFF) + 2) >> 2 & 0x3FFF;
  const double value = std::sin(2.0 * kPi * index / 16384.0);
  // The computed sine of pi is about 1e-16, so it is snapped to an exact 0.
  return std::fabs(value) < 1e-12 ? 0.0 : value;
}

double table_cosine(int32_t angle) { return table_sine(angle + 0x4000); }

Mat4d identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

Mat4d multiply(const Mat4d& a, const Mat4d& b) {
  Mat4d out{};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      for (int k = 0; k < 4; ++k) out[4 * r + c] += a[4 * r + k] * b[4 * k + c];
    }
  }
  return out;
}

Mat4d rotation(int axis, int32_t angle) {
  Mat4d m = identity();
  const int a = (axis + 1) % 3;
  const int b = (axis + 2) % 3;
  const double s = table_sine(angle);
  const double c = table_cosine(angle);
  m[4 * a + a] = c;
  m[4 * a + b] = s;
  m[4 * b + a] = -s;
  m[4 * b + b] = c;
  return m;
}

Mat4d rotations(int order, const std::array<int32_t, 3>& units) {
  Mat4d m = identity();
  for (const int axis : kSequences[order]) m = multiply(rotation(axis, units[axis]), m);
  return m;
}

}  // namespace chain_test
