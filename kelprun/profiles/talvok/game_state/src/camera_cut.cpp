#include "talvok/game_state/camera_cut.h"

#include <cmath>
#include <optional>

namespace talvok {

namespace {

using Vector = std::array<double, 3>;

constexpr double kEyeMove = 1.5;
constexpr double kTurnCosine = 0.966;
constexpr double kZoomFactor = 1.1667;

// Where the camera stands and where it looks, in world space: the view maps a world point p
// to M p + t, so the eye is -M⁻¹ t and the view direction (view-space -z) is M⁻¹ (0, 0, -1).
// Nothing for a singular view, which has no eye.
struct Camera {
  Vector eye;
  Vector direction;  // unit length
};

std::optional<Camera> camera_of(const std::array<float, 12>& m) {
  // Column j of M is the image of axis j: m[3j], m[3j+1], m[3j+2].
  const auto a = [&](int row, int column) { return static_cast<double>(m[3 * column + row]); };
  const double c00 = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  const double c01 = a(1, 2) * a(2, 0) - a(1, 0) * a(2, 2);
  const double c02 = a(1, 0) * a(2, 1) - a(1, 1) * a(2, 0);
  const double det = a(0, 0) * c00 + a(0, 1) * c01 + a(0, 2) * c02;
  if (!std::isfinite(det) || std::fabs(det) < 1e-12) return std::nullopt;
  // The inverse's rows, from the cofactors.
  const double inverse[3][3] = {
      {c00 / det, (a(0, 2) * a(2, 1) - a(0, 1) * a(2, 2)) / det, (a(0, 1) * a(1, 2) - a(0, 2) * a(1, 1)) / det},
      {c01 / det, (a(0, 0) * a(2, 2) - a(0, 2) * a(2, 0)) / det, (a(0, 2) * a(1, 0) - a(0, 0) * a(1, 2)) / det},
      {c02 / det, (a(0, 1) * a(2, 0) - a(0, 0) * a(2, 1)) / det, (a(0, 0) * a(1, 1) - a(0, 1) * a(1, 0)) / det}};
  Camera camera{};
  double length = 0;
  for (int i = 0; i < 3; ++i) {
    camera.eye[i] = -(inverse[i][0] * m[9] + inverse[i][1] * m[10] + inverse[i][2] * m[11]);
    camera.direction[i] = -inverse[i][2];
    length += camera.direction[i] * camera.direction[i];
  }
  length = std::sqrt(length);
  for (double& d : camera.direction) d /= length;
  return camera;
}

bool zoom_jumped(float before, float now) {
  if (before == now) return false;
  if (before == 0 || now == 0 || (before < 0) != (now < 0)) return true;
  const double ratio = static_cast<double>(now) / before;
  return ratio > kZoomFactor || ratio < 1 / kZoomFactor;
}

}  // namespace

bool is_camera_cut(const std::array<float, 12>& previous_view, const std::array<float, 16>& previous_projection,
                   const std::array<float, 12>& view, const std::array<float, 16>& projection) {
  if (zoom_jumped(previous_projection[0], projection[0]) || zoom_jumped(previous_projection[5], projection[5])) {
    return true;
  }
  const std::optional<Camera> before = camera_of(previous_view);
  const std::optional<Camera> now = camera_of(view);
  if (!before || !now) return previous_view != view;
  double moved = 0, cosine = 0;
  for (int i = 0; i < 3; ++i) {
    const double d = now->eye[i] - before->eye[i];
    moved += d * d;
    cosine += now->direction[i] * before->direction[i];
  }
  // Not-a-number (a view of infinities) counts as a cut: the comparisons below fail for it.
  return !(std::sqrt(moved) <= kEyeMove) || !(cosine >= kTurnCosine);
}

}  // namespace talvok
