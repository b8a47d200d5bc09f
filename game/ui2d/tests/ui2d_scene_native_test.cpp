// TalvokNative run as a child on the 2D golden scenes, from a disc that holds their pack: the
// program shows the layout, shapes, cases, boxes and texts scenes as one frame each and the
// placement scene as two, with a fixed clock, no window and the texts scene's builder fonts as
// the system fonts, and each scene's last frame dumped equals the golden picture that the
// scene's run in process draws (ui2d_scene_test.cpp, ui2d_shapes_test.cpp, ui2d_cases_test.cpp,
// ui2d_boxes_test.cpp, ui2d_texts_test.cpp, ui2d_placement_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "native_scene_run.h"
#include "support/temp_dir.h"
#include "ui2d_scene_run.h"

namespace {

namespace fs = std::filesystem;

// The frame that shows each scene's picture after the first (the graphics' start); the
// placement scene's first frame, 7, is the one its second reads back.
struct SceneFrame {
  int frame;
  const char* golden;
};
constexpr SceneFrame kScenes[] = {{2, "layout_scene.png"}, {3, "kinds_scene.png"}, {4, "cases_scene.png"},
                                  {5, "boxes_scene.png"},  {6, "texts_scene.png"}, {8, "placement_scene.png"}};
constexpr int kLastFrame = 8;

TEST(Ui2dSceneNative, EveryScenesFrameEqualsItsGolden) {
  test_support::TempDir dir;
  test_support::TempDir fonts;
  ui2d_scene::write_texts_fonts(fonts);
  const test_support::ChildResult result =
      instance_test::run_native_scene(UI2D_SCENE_NATIVE_PATH, UI2D_SCENE_EBOOT_PATH, ui2d_scene::shapes_pack(),
                                      dir.path(), {{"TALVOK_FONT_DIR", fonts.path().string()}});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_NE(result.out.find("Runtime stopped: All PSP threads have ended"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("GPU: " + std::to_string(kLastFrame) + " frames, "), std::string::npos) << result.out;
  for (const SceneFrame& scene : kScenes) {
    SCOPED_TRACE(scene.golden);
    instance_test::expect_dump_equals_golden(dir.path(), scene.frame, fs::path(TALVOK_UI2D_GOLDENS) / scene.golden);
  }
}

}  // namespace
