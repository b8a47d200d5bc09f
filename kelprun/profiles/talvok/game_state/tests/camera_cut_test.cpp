#include "talvok/game_state/camera_cut.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talvok {
namespace {

// A view of a camera at `eye` turned `yaw` radians about the y axis (yaw 0 looks down -z).
std::array<float, 12> look_view(float x, float y, float z, float yaw) {
  const float c = std::cos(yaw), s = std::sin(yaw);
  // Rows of the rotation: the camera's right, up and back axes in world space.
  const float rotation[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
  std::array<float, 12> m{};
  const float eye[3] = {x, y, z};
  for (int row = 0; row < 3; ++row) {
    float t = 0;
    for (int column = 0; column < 3; ++column) {
      m[3 * column + row] = rotation[row][column];
      t -= rotation[row][column] * eye[column];
    }
    m[9 + row] = t;
  }
  return m;
}

std::array<float, 16> projection(float zoom_x, float zoom_y) {
  std::array<float, 16> p{};
  p[0] = zoom_x;
  p[5] = zoom_y;
  p[10] = -1;
  p[11] = -1;
  p[14] = -2;
  return p;
}

TEST(CameraCut, AJumpOfTheEyeTheDirectionOrTheZoomIsACut) {
  const auto base_view = look_view(0, 1.5f, 10, 0);
  const auto base_projection = projection(1.5f, 2.0f);
  struct Case {
    const char* name;
    std::array<float, 12> view;
    std::array<float, 16> projection;
    bool cut;
  };
  const Case cases[] = {
      {"unchanged", base_view, base_projection, false},
      {"eye moved 1.4 units", look_view(1.4f, 1.5f, 10, 0), base_projection, false},
      {"eye moved 1.6 units", look_view(0, 1.5f, 11.6f, 0), base_projection, true},
      {"eye moved 2 units diagonally", look_view(1.5f, 1.5f, 11.4f, 0), base_projection, true},
      {"turned 14 degrees", look_view(0, 1.5f, 10, 14 * 3.14159265f / 180), base_projection, false},
      {"turned 16 degrees", look_view(0, 1.5f, 10, -16 * 3.14159265f / 180), base_projection, true},
      {"zoom x 1.16", base_view, projection(1.5f * 1.16f, 2.0f), false},
      {"zoom x 1.17", base_view, projection(1.5f * 1.17f, 2.0f), true},
      {"zoom / 1.17 in y", base_view, projection(1.5f, 2.0f / 1.17f), true},
      {"zoom flipped", base_view, projection(-1.5f, 2.0f), true},
      {"a singular view that changed", std::array<float, 12>{}, base_projection, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_camera_cut(base_view, base_projection, c.view, c.projection), c.cut) << c.name;
  }
}

TEST(CameraCut, AScaledViewFindsItsEyeThroughTheInverse) {
  // The same camera with a uniform scale of 2 in the view: its eye has not moved.
  auto view = look_view(3, 1, 8, 0.3f);
  auto scaled = view;
  for (float& e : scaled) e *= 2;
  EXPECT_FALSE(is_camera_cut(view, projection(1, 1), scaled, projection(1, 1)));
  EXPECT_FALSE(is_camera_cut(std::array<float, 12>{}, projection(1, 1), std::array<float, 12>{}, projection(1, 1)));
}

}  // namespace
}  // namespace talvok
