/*
 * Drives a camera that trails the fighter on side 0 and translates directions between that fighter
 * and the game's own camera. Each frame update_follow_camera eases the focus and yaw, builds the
 * view and stores the game camera's ground axes. camera_relative_direction later uses those axes,
 * as long as they are at most one frame old. Both halves share the state in host_cameras(), and
 * clearing its initialised flag makes the next update snap to the fighter instead of easing.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "talvok/game_state/battle_queries.h"
#include "talvok/game_state/game_state.h"
#include "talvok/gpu/camera_views.h"
#include "talvok/training/host_cameras.h"

namespace talvok {
namespace {

constexpr double kFocusHeight = 0.7;
constexpr double kFocusSlack = 0.7;
constexpr double kMostYawStep = 0.07;
constexpr double kFlatAxis = 0.05;
constexpr double kLeastSmoothing = 0.02;
constexpr double kNoLength = 1e-6;

Vec3 normalised(const Vec3& v) {
  const double length = std::hypot(v[0], v[1], v[2]);
  return length > 0 ? Vec3{v[0] / length, v[1] / length, v[2] / length} : v;
}

void follow_fighter(FollowCamera& c, const FighterPosition& at) {
  const Vec3 target = {at.x, at.y + kFocusHeight, at.z};
  if (c.initialised) {
    const Vec3 d = {target[0] - c.focus[0], target[1] - c.focus[1], target[2] - c.focus[2]};
    const double length = std::hypot(d[0], d[1], d[2]);
    // Beyond the slack the focus moves just far enough to leave 0.7 between it and the target: at
    // length 1.4 the share is 1 - 0.7 / 1.4 = 0.5. Within the slack the smoothing share applies.
    const double catch_up = length > kFocusSlack ? 1 - kFocusSlack / length : 0;
    const double k = catch_up > c.smoothing ? catch_up : c.smoothing;
    for (int i = 0; i < 3; ++i) c.focus[i] += k * d[i];
    // The yaw turns at half the smoothing share and by at most 0.07 radians per update, so a
    // sudden turn of the fighter does not whip the view round.
    const double step = std::clamp(wrap_angle(at.facing - c.yaw) * c.smoothing * 0.5, -kMostYawStep, kMostYawStep);
    c.yaw = wrap_angle(c.yaw + step);
  } else {
    c.focus = target;
    c.yaw = at.facing;
    c.initialised = true;
  }
}

// The view from behind the focus; nothing while the parameters leave the eye right above, below or
// in the point it looks at (with all of them 0, the game's view is used until they are set).
std::optional<ViewMatrix> follow_view(FollowCamera& c) {
  const double sy = std::sin(c.yaw), cy = std::cos(c.yaw);
  // With yaw 0 the eye is at the focus plus (-side, height - 0.7, -distance). Taking off the focus
  // height makes the height count from the fighter's own y.
  c.eye = {c.focus[0] - sy * c.distance - cy * c.side, c.focus[1] + c.height - kFocusHeight,
           c.focus[2] - cy * c.distance + sy * c.side};
  const Vec3 d = {sy * c.ahead + c.focus[0] - c.eye[0], c.focus[1] - c.eye[1], cy * c.ahead + c.focus[2] - c.eye[2]};
  // Without a horizontal part the right axis below would have no length to normalise.
  if (std::hypot(d[0], d[2]) < kNoLength) return std::nullopt;
  const Vec3 f = normalised(d);
  const Vec3 r = normalised({-f[2], 0, f[0]});
  const Vec3 u = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
  return view_along(c.eye, f, r, u);
}

void map_stick(StickMapping& stick, const ViewMatrix& game, kelprun::u64 frame) {
  const double m = std::hypot(game[0], game[6]), n = std::hypot(game[2], game[8]);
  // A camera looking nearly straight up or down has no usable ground direction. The old axes and
  // their frame number stay, so they soon expire.
  if (m < kFlatAxis || n < kFlatAxis) return;
  stick.frame = static_cast<kelprun::i64>(frame);
  stick.right = {game[0] / m, game[6] / m};
  stick.forward = {-game[2] / n, -game[8] / n};
}

}  // namespace

void update_follow_camera(const kelprun::GuestMemory& memory, FollowView& view, const ViewMatrix& game_view,
                          kelprun::u64 frame, bool cinematic) {
  FollowCamera& c = host_cameras().follow;
  view.has_pose = false;
  if (cinematic) {
    c.initialised = false;
    return;
  }
  const kelprun::u32 slot = side_active_slot(memory, 0);
  FighterPosition at;
  if (!fighter_position(memory, slot, at)) {
    c.initialised = false;
    return;
  }
  // A change of active fighter snaps the camera over instead of sliding it across the arena.
  if (static_cast<int>(slot) != c.slot) c.initialised = false;
  c.slot = static_cast<int>(slot);
  follow_fighter(c, at);
  const std::optional<ViewMatrix> behind = follow_view(c);
  if (behind) view.matrix = *behind;
  view.has_pose = behind.has_value();
  map_stick(host_cameras().stick, game_view, frame);
}

void set_follow_camera(FollowView& view, bool on) {
  view.on = on;
  view.has_pose = false;
  host_cameras().follow.initialised = false;
  host_cameras().stick.in_use = false;
}

void realign_follow_camera() { host_cameras().follow.initialised = false; }

double adjust_follow_smoothing(double step) {
  double& smoothing = host_cameras().follow.smoothing;
  smoothing = std::clamp(smoothing + step, kLeastSmoothing, 1.0);
  return smoothing;
}

bool camera_relative_direction(const kelprun::GuestMemory& memory, bool follow_on, kelprun::u64 frame, double x,
                               double y, double& a, double& b) {
  StickMapping& stick = host_cameras().stick;
  stick.in_use = false;
  // Axes stored in frame 10 serve frames 10 and 11 and are refused from 12 on. On false, a and b
  // are left untouched.
  if (!follow_on || game_paused(memory) || stick.frame < 0 || static_cast<kelprun::u64>(stick.frame) + 1 < frame) {
    return false;
  }
  FighterPosition at;
  if (!fighter_position(memory, side_active_slot(memory, 0), at)) return false;
  const double s = std::sin(at.facing), c = std::cos(at.facing);
  // These are the camera's right and forward axes measured along the fighter's right and facing.
  // If the fighter faces the camera's right, they are {0, 1, -1, 0}, and the input (0, 1) gives a
  // = 1, b = 0.
  stick.axes = {-c * stick.right[0] + s * stick.right[1], c * stick.right[1] + s * stick.right[0],
                -c * stick.forward[0] + s * stick.forward[1], c * stick.forward[1] + s * stick.forward[0]};
  stick.in_use = true;
  a = stick.axes[0] * x + stick.axes[1] * y;
  b = stick.axes[2] * x + stick.axes[3] * y;
  return true;
}

}  // namespace talvok
