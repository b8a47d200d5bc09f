#pragma once
// A double-precision model of a shot's geometry for the motion tests: vectors, matrices in the
// game's row layout (rows X, Y, Z, position), directions from launch angles, and the field's
// reads of a shot's vectors one update at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "shot_field.h"

namespace battle_test {

constexpr double kTolerance = 1e-5;
constexpr u32 kMainX = kTaskMain, kMainZ = kTaskMain + 32, kMainPos = kTaskMain + 48, kStartPoint = 224;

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

struct Motion : ShotField {
  V vec(u32 at) { return {g.real(at), g.real(at + 4), g.real(at + 8)}; }
  void put(u32 at, V v) {
    g.storef(at, static_cast<float>(v.x));
    g.storef(at + 4, static_cast<float>(v.y));
    g.storef(at + 8, static_cast<float>(v.z));
  }
  void put(u32 at, const M& m) {
    put(at, m.x), put(at + 16, m.y), put(at + 32, m.z), put(at + 48, m.p);
    for (u32 row = 0; row < 4; ++row) g.storef(at + 16 * row + 12, row == 3 ? 1.0f : 0.0f);
  }
  void update(u32 task) { g.call(symbols::sym_shot_update_bits, {task}); }
  void expect_near(const V& a, const V& b, const char* what, int n) {
    EXPECT_NEAR(a.x, b.x, kTolerance) << what << ", update " << n;
    EXPECT_NEAR(a.y, b.y, kTolerance) << what << ", update " << n;
    EXPECT_NEAR(a.z, b.z, kTolerance) << what << ", update " << n;
  }
};

}  // namespace battle_test
