/*
 * Holds the shared camera state and moves a free camera relative to a base view. Seeding or
 * setting an override stores the base and clears the turn and offset; each move then changes these
 * and rebuilds the matrix from the base, so rounding in the result does not pile up. Moves are
 * ignored until the override is on and seeded.
 */
#include <algorithm>
#include <cmath>

#include "talvok/gpu/camera_views.h"
#include "talvok/training/host_cameras.h"

namespace talvok {
namespace {

constexpr double kMostPitch = 1.5;
constexpr double kStepPerDistance = 0.02;
constexpr double kShortest = 0.0001;

// current := base turned by the basis and moved by the offset.
void apply_free_camera(FreeCamera& camera) {
  const Basis r = free_camera_basis(camera.yaw, camera.pitch);
  for (int row = 0; row < 4; ++row) {
    for (int e = 0; e < 3; ++e) {
      double sum = 0;
      for (int j = 0; j < 3; ++j) {
        // The offset is in the base view's space, so it comes off the translation row before the
        // turn is applied.
        const double value = camera.base[3 * row + j] - (row == 3 ? camera.offset[j] : 0);
        sum += value * r[j][e];
      }
      camera.current[3 * row + e] = static_cast<float>(sum);
    }
  }
}

void take_base(CameraOverride& view, const ViewMatrix& base) {
  FreeCamera& camera = host_cameras().free;
  camera = FreeCamera{};
  camera.base = base;
  apply_free_camera(camera);
  view.matrix = camera.current;
}

}  // namespace

HostCameras& host_cameras() {
  static HostCameras cameras;
  return cameras;
}

void reset_host_cameras() { host_cameras() = HostCameras{}; }

void seed_free_camera(CameraOverride& view) { take_base(view, view.seed); }

void move_free_camera(CameraOverride& view, double right, double up, double forward, double yaw_step,
                      double pitch_step) {
  if (!view.on || !view.seeded) return;
  FreeCamera& camera = host_cameras().free;
  // Stopping at 1.5 radians keeps the pitch just short of straight up or down.
  camera.pitch = std::clamp(camera.pitch + pitch_step, -kMostPitch, kMostPitch);
  camera.yaw += yaw_step;
  const double distance = std::hypot(camera.base[9], camera.base[10], camera.base[11]);
  // Steps grow with the base translation's length: 50 gives 1.0 per unit of input, and lengths
  // below 1 give 0.02.
  const double step = std::max(distance, 1.0) * kStepPerDistance;
  const Basis r = free_camera_basis(camera.yaw, camera.pitch);
  // Forward is subtracted because the view looks along its negative z axis.
  for (int k = 0; k < 3; ++k) camera.offset[k] += step * (right * r[k][0] + up * r[k][1] - forward * r[k][2]);
  apply_free_camera(camera);
  view.matrix = camera.current;
}

void set_camera_override(CameraOverride& view, bool on, const Vec3& eye, const Vec3& target) {
  if (!on) {
    view.on = false;
    return;
  }
  const Vec3 d = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
  const double length = std::hypot(d[0], d[1], d[2]);
  // Eye and target in one point give no direction, so the override keeps its former state.
  if (length < kShortest) return;
  const Vec3 f = {d[0] / length, d[1] / length, d[2] / length};
  Vec3 r = {-f[2], 0, f[0]};
  const double r_length = std::hypot(r[0], r[2]);
  // Looking straight up or down leaves no horizontal right axis, so world x stands in.
  r = r_length < kShortest ? Vec3{1, 0, 0} : Vec3{r[0] / r_length, 0, r[2] / r_length};
  const Vec3 u = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
  view.on = view.seeded = true;
  view.seed = view_along(eye, f, r, u);
  take_base(view, view.seed);
}

bool current_camera_pose(const CameraOverride& view, const ViewMatrix& game_view, CameraPose& out) {
  out = pose_of(view.on && view.seeded ? view.matrix : game_view);
  // The pose is written even when its direction is too close to zero to be used and the result is
  // false.
  return std::fabs(out.direction[0]) + std::fabs(out.direction[1]) + std::fabs(out.direction[2]) > 0.1;
}

}  // namespace talvok
