// TalvokNative run as a child on the 2D golden scenes, from a disc that holds their pack: the
// program shows the layout, shapes, cases and boxes scenes as one frame each, with a fixed clock
// and no window, and each frame's dump equals the golden picture that the scene's run in
// process draws (ui2d_scene_test.cpp, ui2d_shapes_test.cpp, ui2d_cases_test.cpp,
// ui2d_boxes_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "native_scene_run.h"
#include "support/temp_dir.h"
#include "ui2d_scene_run.h"

namespace {

namespace fs = std::filesystem;

// The frames that show the scenes, one each after the first (the graphics' start).
constexpr int kFirstFrame = 2;
const char* const kGoldens[] = {"layout_scene.png", "kinds_scene.png", "cases_scene.png", "boxes_scene.png"};
constexpr int kScenes = sizeof kGoldens / sizeof kGoldens[0];

TEST(Ui2dSceneNative, EveryScenesFrameEqualsItsGolden) {
  test_support::TempDir dir;
  const test_support::ChildResult result =
      instance_test::run_native_scene(UI2D_SCENE_NATIVE_PATH, UI2D_SCENE_EBOOT_PATH, ui2d_scene::shapes_pack(), dir.path());
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("GPU: " + std::to_string(kFirstFrame + kScenes - 1) + " frames, "), std::string::npos)
      << result.out;
  for (int n = 0; n < kScenes; ++n) {
    SCOPED_TRACE(kGoldens[n]);
    instance_test::expect_dump_equals_golden(dir.path(), kFirstFrame + n, fs::path(TALVOK_UI2D_GOLDENS) / kGoldens[n]);
  }
}

}  // namespace
