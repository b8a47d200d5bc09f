#pragma once
// A double-precision model of a shot's geometry: vectors, matrices in the game's row layout
// (rows X, Y, Z, position) and directions from launch angles.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace battle_test {

constexpr double kTolerance = 1e-5;

struct V {
  double x, y, z;
};
inline V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline V operator*(V a, double k) { return {a.x * k, a.y * k, a.z * k}; }
inline double dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double length(V a) { return std::sqrt(dot(a, a)); }
inline V unit(V a) { return a * (1.0 / length(a)); }
inline double clampd(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

// A matrix: its three axes and its position.
struct M {
  V x, y, z, p;
  V rotate(V v) const { return x * v.x + y * v.y + z * v.z; }
  V transform(V v) const { return rotate(v) + p; }
};

// A turn of the angle (16-bit units) about Y placed at p.
inline M turned_about_y(int32_t angle, V p) {
  const double t = angle * (2.0 * M_PI / 65536.0), c = std::cos(t), s = std::sin(t);
  return {{c, 0, -s}, {0, 1, 0}, {s, 0, c}, p};
}

// The launch direction of the stored pitch and yaw (16-bit units), before the aim anchor.
inline V launch_direction(int32_t pitch, int32_t yaw) {
  const double k = 2.0 * M_PI / 65536.0, p = (-pitch - 0x4000) * k, w = (0xC000 - yaw) * k;
  return {std::cos(w) * std::cos(p), std::sin(p), std::sin(w) * std::cos(p) + 0.00000001};
}

}  // namespace battle_test
