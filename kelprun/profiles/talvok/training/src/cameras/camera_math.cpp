/*
 * Pure arithmetic on camera matrices, with no state kept between calls. It builds rotations and
 * views, and gets the eye, direction and field of view back out of them. pose_of undoes what
 * view_along builds, and the cut test compares two such poses before it looks at the zoom.
 */
#include "talvok/training/camera_math.h"

#include <algorithm>
#include <cmath>

namespace talvok {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kMostEyeMoveSquared = 2.25;
constexpr double kTurnCosine = 0.966;
constexpr double kZoomRatio = 1.1667;
// A length or zoom element at or below this counts as zero, so no ratio is formed with it.
constexpr double kTiny = 0.000001;

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Larger over smaller, so both zoom directions count alike: 1.0 to 1.2 and back each give 1.2, a
// jump.
bool zoom_jumped(float before, float now) {
  const double a = std::fabs(before), b = std::fabs(now);
  return a > kTiny && b > kTiny && std::max(a, b) / std::min(a, b) > kZoomRatio;
}

}  // namespace

// Takes off or adds whole turns: 4.0 becomes about -2.283.
double wrap_angle(double radians) {
  while (radians > kPi) radians -= 2 * kPi;
  while (radians < -kPi) radians += 2 * kPi;
  return radians;
}

Basis free_camera_basis(double yaw, double pitch) {
  const double sa = std::sin(yaw), ca = std::cos(yaw), sc = std::sin(pitch), cc = std::cos(pitch);
  return {{{ca, -sc * sa, -cc * sa}, {0, cc, -sc}, {sa, sc * ca, cc * ca}}};
}

ViewMatrix view_along(const Vec3& eye, const Vec3& f, const Vec3& r, const Vec3& u) {
  ViewMatrix v{};
  for (int k = 0; k < 3; ++k) {
    v[3 * k] = static_cast<float>(r[k]);
    v[3 * k + 1] = static_cast<float>(u[k]);
    v[3 * k + 2] = static_cast<float>(-f[k]);
  }
  v[9] = static_cast<float>(-dot(eye, r));
  v[10] = static_cast<float>(-dot(eye, u));
  v[11] = static_cast<float>(dot(eye, f));
  return v;
}

// Exact only for perpendicular unit rows, whose transpose is their inverse.
CameraPose pose_of(const ViewMatrix& view) {
  CameraPose pose;
  const Vec3 t = {view[9], view[10], view[11]};
  for (int k = 0; k < 3; ++k) {
    const Vec3 row = {view[3 * k], view[3 * k + 1], view[3 * k + 2]};
    pose.position[k] = -dot(t, row);
    pose.direction[k] = -row[2];
  }
  return pose;
}

bool camera_cut_between(const ViewMatrix& previous_view, const Projection& previous_projection, const ViewMatrix& view,
                        const Projection& projection) {
  const CameraPose before = pose_of(previous_view), now = pose_of(view);
  Vec3 moved{};
  for (int k = 0; k < 3; ++k) moved[k] = now.position[k] - before.position[k];
  if (dot(moved, moved) > kMostEyeMoveSquared) return true;
  const double a = std::sqrt(dot(before.direction, before.direction)), b = std::sqrt(dot(now.direction, now.direction));
  // Divided by both lengths, since a game's view may be scaled.
  if (a > kTiny && b > kTiny && dot(before.direction, now.direction) / (a * b) < kTurnCosine) return true;
  return zoom_jumped(previous_projection[0], projection[0]) || zoom_jumped(previous_projection[5], projection[5]);
}

double game_view_fov(const Projection& projection) {
  // Element 5 is the cotangent of half the angle: 1 gives 90 degrees.
  return 2 * std::atan(1 / std::max(std::fabs(static_cast<double>(projection[5])), kTiny)) * 180 / kPi;
}

}  // namespace talvok
