// A pass shot of the frame scene, whose tilted skinned quad gives the view: the depth range
// around the quad, and the depth and normal pictures against the quad's plane and the near
// triangle, computed from the scene's table.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "frame_scene.h"
#include "frame_scene_run.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"
#include "talvok/gpu/pass_shot.h"

namespace {

// The view distance where pixel (x, y)'s ray meets the plane z = a + k x (view space).
double plane_distance(int x, double a, double k) {
  const double ndc_x = (x + 0.5 - FRAME_SCENE_WIDTH / 2.0) / FRAME_SCENE_FOCAL;  // x = ndc_x * -z on the ray
  return -a / (1 + k * ndc_x);
}

int channel(const test_support::PngPicture& p, int x, int y, int c) {
  return p.pixels[(static_cast<std::size_t>(y) * p.width + x) * 3 + c];
}

TEST(FrameScenePassShot, TheTiltedSkinnedQuadGivesTheDepthRangeAndTheNormalOfItsPlane) {
  test_support::TempDir dir;
  const std::string prefix = (dir.path() / "shot").string();
  setenv("TALVOK_RENDER_FRAMES", "0:1000000", 1);
  std::string text;
  kelprun::u64 handled = 0;
  testing::internal::CaptureStdout();
  frame_scene::run_in_process(
      [&](kelprun::Runtime&) { talvok::request_pass_shot(prefix, FRAME_SCENE_WIDTH, FRAME_SCENE_HEIGHT, false); },
      [&](kelprun::Runtime&) { handled = talvok::pass_shot_result(text); });
  const std::string out = testing::internal::GetCapturedStdout();
  unsetenv("TALVOK_RENDER_FRAMES");
  ASSERT_EQ(handled, 1u);
  ASSERT_EQ(text, "saved " + prefix + "_{beauty,depth,normal}.png") << out;

  // The quad's corners lie at the model's distance and one unit further: the fighters' range;
  // the picture's range runs from the nearest drawn pixel to the margin of 0.6 past the quad.
  constexpr double quad_near = -FRAME_SCENE_SKINNED_Z;
  constexpr double quad_far = -(FRAME_SCENE_SKINNED_Z + FRAME_SCENE_BONE_SHIFT_Z);
  const std::size_t at = out.find("): depth ");
  ASSERT_NE(at, std::string::npos) << out;
  double near_depth = 0, far_depth = 0, fighters_near = 0, fighters_far = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + at, "): depth %lf to %lf (fighters %lf to %lf)", &near_depth, &far_depth,
                        &fighters_near, &fighters_far),
            4)
      << out;
  EXPECT_NEAR(fighters_near, quad_near, 1e-3);
  EXPECT_NEAR(fighters_far, quad_far, 1e-3);
  EXPECT_NEAR(far_depth, quad_far + 0.6, 1e-3);
  EXPECT_NEAR(near_depth, -FRAME_SCENE_NEAR_Z, 0.01) << "the near triangle and the quad's left edge";

  const auto depth = test_support::read_png(prefix + "_depth.png");
  const auto normal = test_support::read_png(prefix + "_normal.png");
  ASSERT_TRUE(depth && normal);
  ASSERT_EQ(depth->width, FRAME_SCENE_WIDTH);
  const auto grey = [&](double d) { return (far_depth - d) / (far_depth - near_depth) * 255; };
  // The quad's plane: z = a + k x through its left edge (x -5 at z -4) and its moved right edge.
  constexpr double k = static_cast<double>(FRAME_SCENE_BONE_SHIFT_Z) /
                       (FRAME_SCENE_SKINNED_RIGHT + FRAME_SCENE_BONE_SHIFT_X - FRAME_SCENE_SKINNED_LEFT);
  constexpr double a = FRAME_SCENE_SKINNED_Z - k * FRAME_SCENE_SKINNED_LEFT;
  const int qx = FRAME_SCENE_SKINNED_PIXEL_X, qy = FRAME_SCENE_SKINNED_PIXEL_Y;
  EXPECT_NEAR(channel(*depth, qx, qy, 0), grey(plane_distance(qx, a, k)), 3);
  // Its normal points towards the camera, leaning against the tilt: (-k, 0, 1) normalised.
  const double length = std::sqrt(k * k + 1);
  const double want[3] = {(-k / length * 0.5 + 0.5) * 255, 127.5, (1 / length * 0.5 + 0.5) * 255};
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(channel(*normal, qx, qy, c), want[c], 3) << "channel " << c;
  // The near triangle faces the camera at the range's near end; the far one lies beyond it.
  const int nx = FRAME_SCENE_OVERLAP_PIXEL_X, ny = FRAME_SCENE_OVERLAP_PIXEL_Y;
  EXPECT_NEAR(channel(*depth, nx, ny, 0), grey(-FRAME_SCENE_NEAR_Z), 3);
  EXPECT_EQ(channel(*normal, nx, ny, 0), 128);
  EXPECT_EQ(channel(*normal, nx, ny, 1), 128);
  EXPECT_EQ(channel(*normal, nx, ny, 2), 255);
  EXPECT_EQ(channel(*depth, FRAME_SCENE_FAR_ONLY_PIXEL_X, FRAME_SCENE_FAR_ONLY_PIXEL_Y, 0), 0);
  EXPECT_EQ(channel(*depth, 0, 0, 0), 0) << "nothing drawn in 3D";
}

}  // namespace
